package android.content;

import java.util.HashMap;
import java.util.Map;

// Each preferences file is a map in memory, shared by every context.
public class Context {
    public static final int MODE_PRIVATE = 0;
    public static final Map<String, Map<String, Object>> FILES = new HashMap<>();
    public static boolean broken;  // every preferences file fails to open

    public Context getApplicationContext() {
        return this;
    }

    public String getPackageName() {
        return "org.tarmaq.game";
    }

    public SharedPreferences getSharedPreferences(String name, int mode) {
        if (broken) throw new IllegalStateException("preferences unavailable", new java.io.IOException("disk"));
        final Map<String, Object> file = FILES.computeIfAbsent(name, n -> new HashMap<>());
        return () -> file;
    }
}
