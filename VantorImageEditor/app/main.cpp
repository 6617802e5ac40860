/*
 * Hands the command line to runEditorProgram and returns its exit code.
 */
#include "app/EditorProgram.h"

int main(int argc, char** argv) {
    return Tulmar::Vantor::Wx::runEditorProgram(argc, argv);
}
