// Error frames: a function opens a frame, calls Exception(code) after each step, and a non-zero
// code leaves the body at once for the frame's recovery code, which cleans up and returns the code.
// Raising only works while a frame is open. A code raised with none open would be lost, which is
// a programming error: it is reported to the unframed-raise handler (below) and execution goes
// on after the call. Frames are built on C++ exceptions that never leave the frame that catches
// them.
#pragma once
#include "ASTypes.h"

struct ExceptionFrame {
    ExceptionFrame* previous = nullptr;
};

struct ExceptionContext {
    ExceptionFrame* innermost;  // null when no frame is open
    ExceptionFrame working;
    ASErr code;  // the code being raised
};
extern ExceptionContext gExceptionContext;

void PushExceptionInfomation(ExceptionFrame* frame);
void PopExceptionInfomation(ExceptionFrame* frame);
// Raises `code` into the innermost open frame; 0 does nothing. With no open frame the code goes
// to the unframed-raise handler.
void Exception(ASErr code);

// Called with a code raised while no frame was open. The default handler stops the process in
// debug builds and when the environment variable ZV_STRICT_ERROR_FRAMES is 1 (the test command
// sets it), and does nothing otherwise. Test programs install their own to fail the test.
using UnframedRaiseHandler = void (*)(ASErr code);
// Installs `handler` (null: the default) and answers the one it replaces.
UnframedRaiseHandler SetUnframedRaiseHandler(UnframedRaiseHandler handler);

// Thrown by Exception() and caught only by the frame it popped.
struct RaisedError {
    ExceptionFrame* frame;
    ASErr code;
};

// Runs body() inside a new frame. On a raise, recover(code) runs and the code is returned;
// otherwise 0 is returned. Other C++ exceptions pass through after the frame is closed.
template <class Body, class Recover>
ASErr RunInErrorFrame(Body&& body, Recover&& recover)
{
    ExceptionFrame frame;
    PushExceptionInfomation(&frame);
    try {
        body();
    } catch (const RaisedError& raised) {
        if (raised.frame != &frame) {
            // Raised in a frame opened by a function this body called without its own catch
            // (cannot happen when every frame uses this helper); keep the stack sound.
            if (gExceptionContext.innermost == &frame) PopExceptionInfomation(&frame);
            throw;
        }
        ASErr code = raised.code;
        recover(code);
        return code;
    } catch (...) {
        if (gExceptionContext.innermost == &frame) PopExceptionInfomation(&frame);
        throw;
    }
    PopExceptionInfomation(&frame);
    return kNoErr;
}

template <class Body>
ASErr RunInErrorFrame(Body&& body)
{
    return RunInErrorFrame(static_cast<Body&&>(body), [](ASErr) {});
}
