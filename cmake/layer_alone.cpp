// A layer linked on its own (see CMakeLists.txt): nothing runs.
int main() { return 0; }
