// The screensaver's entry point; the host's run modes land here next.
int main() { return 0; }
