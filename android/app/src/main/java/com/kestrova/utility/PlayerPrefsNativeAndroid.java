package com.kestrova.utility;

import android.app.Activity;
import android.content.Context;
import android.content.SharedPreferences;

import java.util.Map;

/**
 * The app's own shared preferences, read from native code (KS::Utils::PlayerPrefsNative
 * over JNI): the consent form's TCF strings live in the default preferences file, which
 * the engine's settings store does not see. One instance for the run.
 *
 * Native code calls the static {@code instance()}, then {@code GetString(activity, key, default)}
 * and {@code GetInt(activity, key, boxed default)}; a missing key, or a value of another type,
 * gives the default back.
 */
public final class PlayerPrefsNativeAndroid {
    private static final PlayerPrefsNativeAndroid INSTANCE = new PlayerPrefsNativeAndroid();

    private PlayerPrefsNativeAndroid() {}

    public static PlayerPrefsNativeAndroid instance() {
        return INSTANCE;
    }

    // The file PreferenceManager.getDefaultSharedPreferences opens.
    private static SharedPreferences preferences(Activity activity) {
        Context context = activity.getApplicationContext();
        return context.getSharedPreferences(context.getPackageName() + "_preferences", Context.MODE_PRIVATE);
    }

    public String GetString(Activity activity, String key, String defaultValue) {
        Object value = preferences(activity).getAll().get(key);
        if (value instanceof String) return (String) value;
        if (value instanceof Integer || value instanceof Long || value instanceof Boolean) return String.valueOf(value);
        return defaultValue;
    }

    public int GetInt(Activity activity, String key, Integer defaultValue) {
        int fallback = defaultValue == null ? 0 : defaultValue;
        Map<String, ?> all = preferences(activity).getAll();
        Object value = all.get(key);
        if (value instanceof Integer) return (Integer) value;
        if (value instanceof Long) return (int) (long) (Long) value;
        if (value instanceof Boolean) return ((Boolean) value) ? 1 : 0;
        if (value instanceof String) {
            try {
                return Integer.parseInt(((String) value).trim());
            } catch (NumberFormatException e) {
                return fallback;
            }
        }
        return fallback;
    }
}
