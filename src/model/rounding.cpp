#include "model/rounding.h"

int Round_Half_Even(int value, int divisor) {
    int quotient = value / divisor;
    int remainder = value % divisor;
    if (remainder < 0) {  // C++ division truncates toward zero; work from the floor instead
        remainder += divisor;
        --quotient;
    }
    const long long twice = 2LL * remainder;
    if (twice > divisor || (twice == divisor && quotient % 2 != 0))
        ++quotient;
    return quotient;
}
