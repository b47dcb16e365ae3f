/** switch statements in a loop: a dense one (tableswitch) and a sparse one (lookupswitch). */
public class Switches {
    static int dense(int k) {
        switch (k) {
        case 0: return 3;
        case 1: return 1;
        case 2: return 4;
        case 3: return 1;
        case 4: return 5;
        case 5: return 9;
        case 6: return 2;
        case 7: return 6;
        default: return 0;
        }
    }

    public static void main(String[] args) {
        int start = (int) System.currentTimeMillis();
        int sum = 0;
        for (int i = 0; i < 600000; i++) {
            sum += dense(i & 15);
            switch (i & 1023) {
            case 1:
                sum += 7;
                break;
            case 100:
            case 200:
                sum -= 3;
                break;
            case 1000:
                sum ^= i;
                break;
            default:
                sum++;
            }
        }
        int elapsed = (int) System.currentTimeMillis() - start;
        System.out.println("result " + sum);
        System.out.println("elapsed " + elapsed + " ms");
    }
}
