package com.plexa.morvane;

// The host application's bridge class, as the brand's application provides it, for the JNI
// bridge's tests.
public class SharedClass {
    private static int mainScreenShown = 0;

    public static String GetApiUrl() { return "https://api.example.test/base"; }

    public static String GetAppVersion() { return "1.7.2"; }

    public static String GetUserToken() {
        String token = System.getProperty("morvane.token");
        if (token == null)
            throw new IllegalStateException("Nobody is signed in");
        return token;
    }

    public static void ShowMainActivity() { mainScreenShown++; }

    public static String MainScreenShownCount() { return Integer.toString(mainScreenShown); }

    // A Cyrillic letter, a character beyond the first plane, a NUL and an unpaired surrogate.
    public static String TextBeyondTheFirstPlane() { return "\u0401 \uD83C\uDFAE \u0000 \uD800"; }

    public static String NoText() { return null; }
}
