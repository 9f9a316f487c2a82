package com.plexa.morvane.game;

import java.io.File;

// Stands in, on a desktop JVM, for SDL's Android activity (org.libsdl.app.SDLActivity): it loads
// the game's library as the activity's onCreate loads its libraries (JNI_OnLoad runs then, with
// this class's loader, the application's), runs the library's SDL_main on a thread of its own
// named as SDL's, and ends the game as the activity's onDestroy does. Its native methods live in
// a test library that does what libSDL2's methods of the same names do on a phone.
public final class SdlActivityStandIn {
    private static native int nativeRunMain(String library, String function, Object arguments);

    private static native void nativeSendQuit();

    private SdlActivityStandIn() {}

    // Runs the game until the file appears (and a second longer), then ends it as the system
    // would; the game's exit status, or -2 when it did not end in time.
    public static int run(String mainLibrary, String[] arguments, String awaitedFile, long timeoutMillis) throws InterruptedException {
        System.loadLibrary("morvane");
        System.loadLibrary("morvane_sdl_standin");
        final int[] status = {-1};
        Thread sdl = new Thread(() -> status[0] = nativeRunMain(mainLibrary, "SDL_main", arguments), "SDLThread");
        sdl.start();
        long deadline = System.currentTimeMillis() + timeoutMillis;
        File file = new File(awaitedFile);
        while (!file.exists() && sdl.isAlive() && System.currentTimeMillis() < deadline)
            Thread.sleep(50);
        if (sdl.isAlive()) {
            Thread.sleep(1000);
            nativeSendQuit();
        }
        sdl.join(timeoutMillis);
        return sdl.isAlive() ? -2 : status[0];
    }
}
