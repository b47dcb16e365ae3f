/** Integer and float arithmetic, conversions and number formatting. */
public class Arithmetic {
    static int square(int x) {
        return x * x;
    }

    public static void main(String[] args) {
        int a = 1000000;
        int b = -7;
        System.out.println("mul " + a * 3000 + " div " + a / b + " rem " + a % b);
        System.out.println("min/-1 " + Integer.MIN_VALUE / -1 + " neg " + -Integer.MIN_VALUE);
        System.out.println("shifts " + (b << 3) + " " + (b >> 1) + " " + (b >>> 28));
        System.out.println("bits " + (0xF0F0 & 0x0FF0) + " " + (0xF0F0 | 0x0F0F) + " " + (0xFFFF ^ 0x00FF));
        System.out.println("casts " + (byte) 200 + " " + (short) 70000 + " " + (int) (char) -1 + " " + (char) 65);
        int sum = 0;
        for (int i = 1; i <= 100; i++) {
            sum += square(i);
        }
        System.out.println("squares " + sum);
        float f = 5.0f - 1.0f;
        float g = f / 8;
        System.out.println("floats " + f + " " + g + " " + (f * g) + " " + (1.0f / 0.0f) + " " + (int) 3.99f);
        double d = 0.25;
        System.out.println("doubles " + (d * 10) + " " + (float) (d + 1.5));
        System.out.println("compare " + (f > g) + " " + (g >= 0.5f) + " " + (0.0f / 0.0f == 0.0f / 0.0f));
        System.out.println("radix " + Integer.toHexString(48879) + " " + Integer.toBinaryString(10) + " "
                + Integer.toString(-255, 16) + " " + Integer.parseInt("-1234") + " " + Integer.parseInt("ff", 16));
        System.out.println("math " + Math.abs(-5) + " " + Math.max(3, 9) + " " + Math.min(-3, 2) + " "
                + Math.round(2.5f) + " " + (int) Math.sqrt(144.0));
        char c = 'a';
        c += 2;
        System.out.println("chars " + c + " " + Character.toUpperCase(c) + " " + Character.isDigit('7') + " "
                + Character.digit('b', 16));
        long moved = 123456L;
        int back = (int) moved;
        System.out.println("long " + back);
        try {
            System.out.println(a / (b + 7));
        } catch (ArithmeticException e) {
            System.out.println("caught division by zero");
        }
    }
}
