#include "core/ExceptionFrame.h"

ExceptionContext gExceptionContext = {nullptr, {}, 0};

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
    if (code == 0 || !gExceptionContext.innermost) return;
    ExceptionFrame* frame = gExceptionContext.innermost;
    gExceptionContext.code = code;
    PopExceptionInfomation(frame);
    throw RaisedError{frame, code};
}
