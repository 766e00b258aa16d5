// A program that links one library whole: it exists only so that the link fails when the library
// uses something from a library it does not declare.
int main() {
  return 0;
}
