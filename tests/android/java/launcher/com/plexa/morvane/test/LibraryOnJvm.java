package com.plexa.morvane.test;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.Arrays;

// The test's JVM: it puts the application's classes (the host class and the activity) in a
// class loader of their own, which the system's loader cannot see into, as on a phone, and runs
// the game's library through the activity.
//
// Arguments: APP_CLASSES MAIN_LIBRARY AWAITED_FILE [GAME ARGUMENTS...]; the game is ended
// once the file appears, or after morvane.test.runMillis (90 s unless set).
public final class LibraryOnJvm {
    public static void main(String[] args) throws Exception {
        URLClassLoader application = new URLClassLoader(new URL[] {new File(args[0]).toURI().toURL()}, ClassLoader.getSystemClassLoader());
        try {
            ClassLoader.getSystemClassLoader().loadClass("com.plexa.morvane.SharedClass");
            System.out.println("the system's class loader sees the host class");
            System.exit(3);
        } catch (ClassNotFoundException expected) {
        }
        String[] gameArguments = Arrays.copyOfRange(args, 3, args.length);
        Class<?> activity = application.loadClass("com.plexa.morvane.game.SdlActivityStandIn");
        int status = (int) activity.getMethod("run", String.class, String[].class, String.class, long.class)
            .invoke(null, args[1], gameArguments, args[2], Long.getLong("morvane.test.runMillis", 90_000L));
        try {
            Class<?> host = application.loadClass("com.plexa.morvane.SharedClass");
            for (String method : new String[] {"GetApiUrl", "GetAppVersion", "GetUserToken"})
                System.out.println("host calls " + method + " " + host.getMethod("CallCount", String.class).invoke(null, method));
        } catch (ClassNotFoundException absent) {
            System.out.println("no host class");
        }
        System.out.println("game status " + status);
        System.exit(status == 0 ? 0 : 1);
    }
}
