/** String literals used over and over, in loops and across classes: each is one object, as on a JVM. */
public class Literals {
    static final String TICK = "tick";

    static class Elsewhere {
        static String word() {
            return "tick";
        }
    }

    static String pick(int i) {
        return i % 2 == 0 ? "even" : "odd";
    }

    public static void main(String[] args) {
        String first = "tick";
        int same = 0;
        int chars = 0;
        int evens = 0;
        for (int i = 0; i < 100000; i++) {
            String s = "tick";
            if (s == first) {
                same++;
            }
            chars += s.length() + "tock".length();
            if (pick(i) == "even") {
                evens++;
            }
            if (i % 10000 == 0) {
                System.out.print("round ");
                System.out.println(i);
                System.out.println("still going");
            }
        }
        System.out.println("same object " + same + " times, " + chars + " chars, " + evens + " evens");
        System.out.println(("tick" == Elsewhere.word()) + " " + ("tick" == TICK) + " " + ("ti" + "ck" == "tick"));
        String built = new StringBuffer("ti").append("ck").toString();
        System.out.println((built == "tick") + " " + built.equals("tick") + " " + ("tick" == "tock"));
        int printed = 0;
        while (printed < 1000) {
            System.out.println("tick");
            System.out.print(printed);
            System.out.print(' ');
            System.out.print(true);
            System.out.println(-printed);
            printed++;
        }
        System.out.println("done with literals");
    }
}
