#include "formats/PieceBounds.h"

#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace zvhost {

// Under one lock: the pieces known, which are taken, their boxes.
struct PieceBounds::Shared {
    std::mutex lock;
    std::condition_variable work;      // helpers wait for a piece to measure
    std::condition_variable finished;  // the caller waits for the last box
    std::deque<const PaintPlace*> starts;
    std::deque<Box> boxes;  // a deque: slots stay where they are while pieces are added
    size_t next = 0;        // the first piece not taken
    size_t measured = 0;
    unsigned idle = 0;  // helpers waiting for work
    bool closed = false;     // no more pieces come
    bool abandoned = false;  // the pieces left are not wanted
    std::vector<std::thread> helpers;
};

namespace {

constexpr size_t kWakeAt = 16;

Box MeasurePiece(const Document& doc, const PaintPlace* start, size_t pieceShapes)
{
    PaintWalkOptions options;
    options.printedOnly = true;
    options.from = start;
    // The last piece holds no more shapes than the others, so it needs no limit of its own.
    options.shapes = pieceShapes;
    return DocumentOutputBounds(doc, options);
}

}  // namespace

void WalkOrderBounds::Add(const Box& part)
{
    fNotANumber = fNotANumber || std::isnan(part.left) || std::isnan(part.bottom) || std::isnan(part.right) ||
                  std::isnan(part.top);
    fUnited.Add(part);
}

Box WalkOrderBounds::Result(const Document& doc) const
{
    if (!fNotANumber) return fUnited;
    PaintWalkOptions whole;
    whole.printedOnly = true;
    return DocumentOutputBounds(doc, whole);
}

PieceBounds::PieceBounds(const Document& doc, size_t pieceShapes, unsigned helpers)
    : fDoc(doc), fPieceShapes(pieceShapes), fShared(std::make_unique<Shared>())
{
    fShared->helpers.reserve(helpers);
    // A thread the system refuses is done without: the caller measures what no helper takes.
    for (unsigned t = 0; t < helpers; ++t) {
        try {
            fShared->helpers.emplace_back([this] { Help(); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

PieceBounds::~PieceBounds()
{
    {
        std::lock_guard<std::mutex> held(fShared->lock);
        fShared->closed = fShared->abandoned = true;
    }
    fShared->work.notify_all();
    for (std::thread& t : fShared->helpers)
        if (t.joinable()) t.join();
}

void PieceBounds::Add(const PaintPlace* start)
{
    Shared& s = *fShared;
    bool wake;
    {
        std::lock_guard<std::mutex> held(s.lock);
        s.starts.push_back(start);
        s.boxes.emplace_back();
        // Waking a thread costs the walk a system call: one is woken only when a run of pieces
        // waits (measuring one takes a helper far less time than the walk takes to find it).
        wake = s.idle > 0 && s.starts.size() - s.next >= kWakeAt;
    }
    if (wake) s.work.notify_one();
}

void PieceBounds::Help()
{
    Shared& s = *fShared;
    std::unique_lock<std::mutex> held(s.lock);
    for (;;) {
        if (s.next == s.starts.size()) {
            // Out of work: wait until a few pieces wait, or no more come.
            ++s.idle;
            s.work.wait(held, [&] { return s.abandoned || s.closed || s.starts.size() - s.next >= kWakeAt; });
            --s.idle;
        }
        if (s.abandoned || s.next == s.starts.size()) return;  // then closed, with every piece taken
        MeasureNext(held);
    }
}

void PieceBounds::MeasureNext(std::unique_lock<std::mutex>& held)
{
    Shared& s = *fShared;
    size_t piece = s.next++;
    const PaintPlace* start = s.starts[piece];
    held.unlock();
    Box box = MeasurePiece(fDoc, start, fPieceShapes);
    held.lock();
    s.boxes[piece] = box;
    if (++s.measured == s.starts.size() && s.closed) s.finished.notify_one();
}

Box PieceBounds::Result()
{
    Shared& s = *fShared;
    {
        std::unique_lock<std::mutex> held(s.lock);
        s.closed = true;
        s.work.notify_all();
        while (s.next < s.starts.size()) MeasureNext(held);
        s.finished.wait(held, [&] { return s.measured == s.starts.size(); });
    }
    for (std::thread& t : s.helpers) t.join();
    WalkOrderBounds united;
    for (const Box& box : s.boxes) united.Add(box);
    return united.Result(fDoc);
}

}  // namespace zvhost
