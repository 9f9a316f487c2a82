package com.plexa.morvane.game;

import org.libsdl.app.SDLActivity;

// The game's screen: SDL's Android activity, which loads the libraries below in their order
// (JNI_OnLoad of libmorvane.so resolves the application's com.plexa.morvane.SharedClass while
// it is loaded) and then runs libmorvane.so's SDL_main on its own thread, the one that draws on
// the activity's surface. SDL's defaults stay: the entry is "SDL_main", in the last library, with
// no arguments, so the game reads content/, content-index.txt and fonts/Comfortaa-Bold.ttf from the
// package's assets. The brand's application starts it with an Intent; the game's exit button
// calls SharedClass.ShowMainActivity, which brings the application's main screen back.
public class MorvaneActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_ttf", "SDL2_mixer", "morvane"};
    }
}
