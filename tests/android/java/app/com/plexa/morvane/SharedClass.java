package com.plexa.morvane;

import java.net.URLDecoder;
import java.nio.charset.StandardCharsets;
import java.util.HashMap;
import java.util.Map;

// The brand's application's bridge class, for the library's test on a desktop JVM: the values a
// signed-in phone would give, taken from the test's system properties, and a count of the calls.
// A property is percent-decoded, so that a test can give any character (%00 is NUL); "%null"
// gives a Java null.
public class SharedClass {
    private static final Map<String, Integer> calls = new HashMap<>();

    private static synchronized String answer(String method, String property) {
        calls.merge(method, 1, Integer::sum);
        String value = System.getProperty(property);
        if (value == null)
            throw new IllegalStateException(property + " is not set");
        if (value.equals("%null"))
            return null;
        return URLDecoder.decode(value, StandardCharsets.UTF_8);
    }

    public static String GetApiUrl() { return answer("GetApiUrl", "morvane.apiUrl"); }

    public static String GetAppVersion() { return answer("GetAppVersion", "morvane.appVersion"); }

    public static String GetUserToken() { return answer("GetUserToken", "morvane.token"); }

    public static synchronized void ShowMainActivity() { calls.merge("ShowMainActivity", 1, Integer::sum); }

    public static synchronized int CallCount(String method) { return calls.getOrDefault(method, 0); }
}
