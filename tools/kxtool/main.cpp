#include <cstdio>
#include <cstring>

namespace {

void usage() {
    std::fputs("usage: kxtool gen N OUT.KXB [--seed S] [--shelves K]\n"
               "       kxtool dump LIB.KXB\n"
               "       kxtool check LIB.KXB\n",
               stderr);
}

} // namespace

int main(int argc, char** /*argv*/) {
    if (argc < 2) {
        usage();
        return 2;
    }
    usage();
    return 2;
}
