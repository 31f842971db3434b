package org.tarmaq.game;

import android.content.pm.PackageInfo;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.util.Log;

import org.libsdl.app.SDLActivity;
import org.tarmaq.engine.Player;

import java.io.BufferedReader;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.util.ArrayList;
import java.util.List;

/**
 * SDL's activity with the game's start-up: the content and fonts unpacked from the
 * APK's assets into the app's files folder (once per installed version), the native
 * plug-ins' view of the activity, and the game's command line.
 */
public class TarmaqActivity extends SDLActivity {
    private static final String TAG = "Tarmaq";

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        Player.currentActivity = this;
        unpackAssets();
        super.onCreate(savedInstanceState);
    }

    @Override
    protected void onDestroy() {
        super.onDestroy();
        if (Player.currentActivity == this) Player.currentActivity = null;
    }

    // libmain.so is the game; it needs the shared C++ runtime and SDL2 first.
    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "main"};
    }

    @Override
    protected String[] getArguments() {
        File files = getFilesDir();
        return new String[] {
            "--data-dir", new File(files, "data").getAbsolutePath(),
            "--content-dir", new File(files, "content").getAbsolutePath(),
        };
    }

    private void unpackAssets() {
        File files = getFilesDir();
        File stamp = new File(files, "assets.version");
        String version = installedVersion();
        if (version.equals(readText(stamp))) return;
        AssetManager assets = getAssets();
        try {
            for (String name : listedAssets(assets)) {
                File out = new File(files, name);
                File parent = out.getParentFile();
                if (parent != null && !parent.isDirectory() && !parent.mkdirs())
                    throw new IOException("cannot make " + parent);
                try (InputStream in = assets.open(name); OutputStream os = new FileOutputStream(out)) {
                    byte[] buf = new byte[64 * 1024];
                    for (int n; (n = in.read(buf)) > 0; ) os.write(buf, 0, n);
                }
            }
            try (OutputStream os = new FileOutputStream(stamp)) {
                os.write(version.getBytes("UTF-8"));
            }
        } catch (IOException e) {
            Log.e(TAG, "unpacking the game's content failed", e);
        }
    }

    private static List<String> listedAssets(AssetManager assets) throws IOException {
        List<String> names = new ArrayList<>();
        try (BufferedReader r = new BufferedReader(new InputStreamReader(assets.open("tarmaq-assets.txt"), "UTF-8"))) {
            for (String line; (line = r.readLine()) != null; ) {
                if (!line.isEmpty()) names.add(line);
            }
        }
        return names;
    }

    private String installedVersion() {
        try {
            PackageInfo info = getPackageManager().getPackageInfo(getPackageName(), 0);
            return info.versionName + "/" + info.lastUpdateTime;
        } catch (Exception e) {
            return "unknown";
        }
    }

    private static String readText(File f) {
        try (InputStream in = new java.io.FileInputStream(f)) {
            byte[] buf = new byte[256];
            int n = in.read(buf);
            return n > 0 ? new String(buf, 0, n, "UTF-8") : "";
        } catch (IOException e) {
            return "";
        }
    }
}
