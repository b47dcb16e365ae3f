/** switch on int, char, byte, short, String and enum, dense and sparse, with fall-through and default. */
public class Switches {
    enum Gear { REVERSE, NEUTRAL, FIRST, SECOND }

    static String dense(int k) {
        String s = "";
        switch (k) {
        case -1:
            s += "minus";
        case 0:
            s += "zero";
            break;
        case 1:
        case 2:
            s += "small";
            break;
        case 3:
            s += "three";
        case 4:
            s += "four";
        default:
            s += "other";
        }
        return s;
    }

    static int sparse(int k) {
        switch (k) {
        case -1000000:
            return 1;
        case 7:
            return 2;
        case 1000:
            return 3;
        case 2147483647:
            return 4;
        case -2147483648:
            return 5;
        default:
            return 0;
        }
    }

    static String letter(char c) {
        switch (c) {
        case 'a': case 'e': case 'i': case 'o': case 'u':
            return "vowel";
        case ' ':
            return "space";
        default:
            return "consonant";
        }
    }

    static int small(byte b, short s) {
        int r = 0;
        switch (b) {
        case -128: r += 1; break;
        case 127: r += 2; break;
        default: r += 3;
        }
        switch (s) {
        case 300: r += 10;
        case 301: r += 20; break;
        default: r += 30;
        }
        return r;
    }

    static String command(String c) {
        switch (c) {
        case "forward":
            return "F";
        case "back":
            return "B";
        case "Aa":
        case "BB":  // the same hash code as "Aa"
            return "collision " + c;
        default:
            return "?";
        }
    }

    static String gear(Gear g) {
        switch (g) {
        case REVERSE:
            return "R";
        case FIRST:
        case SECOND:
            return "D" + g.ordinal();
        default:
            return "N";
        }
    }

    public static void main(String[] args) {
        for (int k = -3; k <= 6; k++) {
            System.out.println(k + " " + dense(k) + " " + sparse(k));
        }
        int[] far = {-1000000, 1000, 2147483647, -2147483648, 999};
        for (int k : far) {
            System.out.println(k + " -> " + sparse(k));
        }
        String text = "robot arm";
        for (int i = 0; i < text.length(); i++) {
            System.out.println(text.charAt(i) + " " + letter(text.charAt(i)));
        }
        System.out.println(small((byte) -128, (short) 300) + " " + small((byte) 127, (short) 301) + " "
                           + small((byte) 0, (short) 5));
        String[] commands = {"forward", "back", "Aa", "BB", "left", ""};
        for (String c : commands) {
            System.out.println(c + " " + command(c));
        }
        Gear[] gears = {Gear.REVERSE, Gear.NEUTRAL, Gear.FIRST, Gear.SECOND};
        for (Gear g : gears) {
            System.out.println(g.name() + " " + gear(g));
        }
        System.out.println("switches done");
    }
}
