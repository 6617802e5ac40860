/*
 * Answers a command from the executeAnswers table, with 0 for a command not listed there.
 */
#include "maxsdk/RendParams.h"

INT_PTR RendParams::Execute(const ULONG_PTR cmd, ULONG_PTR, ULONG_PTR, ULONG_PTR) {
    const auto answer = executeAnswers.find(cmd);
    return answer != executeAnswers.end() ? answer->second : 0;
}
