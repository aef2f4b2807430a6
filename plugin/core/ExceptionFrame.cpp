/*
 * Keeps the open error frames as a linked stack in gExceptionContext and raises a code by throwing
 * a RaisedError that names the innermost one. RunInErrorFrame pushes a frame and compares that
 * pointer in its catch to know the raise is its own. With no frame open, a replaceable handler
 * gets the code and Exception returns to its caller.
 */
#include "core/ExceptionFrame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

ExceptionContext gExceptionContext = {nullptr, {}, 0};

namespace {

bool StrictFrames()
{
#ifndef NDEBUG
    return true;
#else
    const char* strict = std::getenv("ZV_STRICT_ERROR_FRAMES");
    return strict && std::strcmp(strict, "1") == 0;
#endif
}

void DefaultUnframedRaise(ASErr code)
{
    // Evaluated once, so a later change of the environment variable has no effect.
    static const bool strict = StrictFrames();
    if (!strict) return;
    std::fprintf(stderr, "ZelvaneAI: error %d raised with no error frame open\n", (int)code);
    std::abort();
}

UnframedRaiseHandler sUnframedRaise = DefaultUnframedRaise;

}  // namespace

UnframedRaiseHandler SetUnframedRaiseHandler(UnframedRaiseHandler handler)
{
    UnframedRaiseHandler previous = sUnframedRaise;
    sUnframedRaise = handler ? handler : DefaultUnframedRaise;
    return previous;
}

void PushExceptionInfomation(ExceptionFrame* frame)
{
    frame->previous = gExceptionContext.innermost;
    gExceptionContext.innermost = frame;
}

void PopExceptionInfomation(ExceptionFrame*)
{
    if (gExceptionContext.innermost) gExceptionContext.innermost = gExceptionContext.innermost->previous;
}

void Exception(ASErr code)
{
    if (code == 0) return;
    if (!gExceptionContext.innermost) {
        sUnframedRaise(code);
        return;
    }
    ExceptionFrame* frame = gExceptionContext.innermost;
    gExceptionContext.code = code;
    // The frame is closed before the throw, so a code raised by its recovery code goes to the next
    // frame outward.
    PopExceptionInfomation(frame);
    throw RaisedError{frame, code};
}
