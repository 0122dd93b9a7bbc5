// kelvaro-render: a data file in, CSV or an image out, with a JSON report.
#include <cstdio>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::puts("usage: kelvaro-render DATA -o OUT.csv");
    return 0;
}
