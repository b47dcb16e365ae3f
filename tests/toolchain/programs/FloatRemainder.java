/** % on float and double, with signs, infinities, NaN and zero. */
public class FloatRemainder {
    public static void main(String[] args) {
        float[] a = {5.5f, -5.5f, 7f, 0.75f, 1e10f, 3f, 0f};
        float[] b = {2f, 2f, -2.5f, 0.25f, 3f, 0f, 1f};
        for (int i = 0; i < a.length; i++) {
            System.out.println(a[i] + " % " + b[i] + " = " + (a[i] % b[i]));
        }
        float inf = 1f / 0f;
        System.out.println((5f % inf) + " " + (inf % 5f) + " " + ((0f / 0f) % 1f));
        double d = 10.5;
        double e = -3.0;
        System.out.println("double " + (d % e) + " " + (-d % 4.0));
        System.out.println("float remainder done");
    }
}
