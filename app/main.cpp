#include "app/wmain.hpp"

int main() {
    return sncurve::wmain();
}
