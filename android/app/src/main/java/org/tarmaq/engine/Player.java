package org.tarmaq.engine;

import android.app.Activity;

/**
 * The engine's player class as native plug-in code expects it: its static
 * {@code currentActivity} is the running activity (set by TarmaqActivity).
 */
public final class Player {
    public static Activity currentActivity;

    private Player() {}
}
