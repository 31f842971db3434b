package org.tarmaq.test;

import android.app.Activity;
import android.content.Context;

// What a phone would have: an activity and values in the default preferences.
public final class Fixture {
    private Fixture() {}

    public static Activity newActivity() {
        return new Activity();
    }

    public static void put(String key, Object value) {
        new Activity().getSharedPreferences("org.tarmaq.game_preferences", Context.MODE_PRIVATE);
        Context.FILES.get("org.tarmaq.game_preferences").put(key, value);
    }

    public static void clear() {
        Context.FILES.clear();
        Context.broken = false;
    }

    public static void breakPreferences() {
        Context.broken = true;
    }

    public static void fail(String why) {
        throw new IllegalStateException(why, new java.io.IOException("disk"));
    }
}
