// A program file for the version tests: the build adds version blocks to
// copies of it.
int main() { return 0; }
