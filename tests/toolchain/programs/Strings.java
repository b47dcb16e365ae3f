/** Strings and string builders. */
public class Strings {
    public static void main(String[] args) {
        String s = "Hello, RCX";
        System.out.println(s.length() + " " + s.charAt(7) + " " + s.indexOf('R') + " " + s.indexOf("CX") + " "
                + s.indexOf("zz"));
        System.out.println(s.substring(7) + "|" + s.substring(0, 5) + "|" + s.toUpperCase() + "|" + s.toLowerCase());
        System.out.println("  padded  ".trim() + "|" + "a-b-c".replace('-', '+') + "|" + "abc".concat("def"));
        System.out.println(s.startsWith("Hell") + " " + s.endsWith("RCX") + " " + s.equals("Hello, RCX") + " "
                + s.equalsIgnoreCase("hello, rcx") + " " + "abc".compareTo("abd"));
        System.out.println("hash " + "leJOS".hashCode() + " " + "".hashCode() + " " + String.valueOf(12.5f));
        StringBuilder sb = new StringBuilder();
        for (int i = 0; i < 10; i++) {
            sb.append(i);
        }
        sb.append('!').append(true).append(-3).append("end");
        System.out.println(sb.toString() + " " + sb.length());
        sb.setLength(5);
        System.out.println(sb.reverse().toString());
        char[] letters = {'r', 'o', 'b', 'o', 't'};
        String word = new String(letters);
        System.out.println(word + " " + word.lastIndexOf('o') + " " + String.valueOf(letters, 1, 3));
        Object nothing = null;
        System.out.println("null is " + nothing);
        StringBuffer buffer = new StringBuffer("x");
        buffer.append(1).append('y');
        System.out.println(buffer);
    }
}
