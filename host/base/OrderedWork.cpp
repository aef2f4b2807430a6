#include "base/OrderedWork.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace zvhost {

unsigned AvailableCores()
{
    unsigned cores = std::thread::hardware_concurrency();
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        unsigned allowed = (unsigned)CPU_COUNT(&set);
        if (allowed > 0 && (cores == 0 || allowed < cores)) cores = allowed;
    }
    return std::max(cores, 1u);
}

namespace {

// What the threads share, under one lock: which piece is made next, which are done.
struct Pieces {
    struct Piece {
        std::string text;
        HostError error;
        bool done = false;
    };
    explicit Pieces(size_t count) : pieces(count) {}

    std::mutex lock;
    std::condition_variable pieceDone;  // the calling thread waits for the next piece to use
    std::condition_variable room;       // helpers wait until a piece may be started
    std::vector<Piece> pieces;
    size_t nextToMake = 0;
    size_t nextToUse = 0;
    bool stopped = false;  // a failure was met: no more pieces are started
    // Buffers of pieces used, emptied, kept for the next pieces: their memory is taken once, not
    // again for every piece by whichever thread makes it.
    std::vector<std::string> spare;
};

// Makes piece `i` outside the lock and records it.
void MakePiece(Pieces& p, size_t i, const PieceMaker& make, std::unique_lock<std::mutex>& held)
{
    std::string text;
    if (!p.spare.empty()) {
        text = std::move(p.spare.back());
        p.spare.pop_back();
    }
    held.unlock();
    HostError error = make(i, text);
    held.lock();
    Pieces::Piece& piece = p.pieces[i];
    piece.text = std::move(text);
    piece.error = std::move(error);
    piece.done = true;
    if (i == p.nextToUse) p.pieceDone.notify_one();
}

}  // namespace

HostError MakeInOrder(size_t count, unsigned threads, size_t window, const PieceMaker& make,
                      const PieceUser& use)
{
    window = std::max<size_t>(window, 1);
    threads = (unsigned)std::min<size_t>(std::max(threads, 1u), count);
    if (threads <= 1) {
        for (size_t i = 0; i < count; ++i) {
            std::string text;
            if (HostError error = make(i, text)) return error;
            if (HostError error = use(i, text)) return error;
        }
        return {};
    }

    Pieces p(count);
    // A piece may be started once fewer than `window` pieces are made or being made and unused.
    auto mayStart = [&] { return !p.stopped && p.nextToMake < count && p.nextToMake < p.nextToUse + window; };
    auto helper = [&] {
        std::unique_lock<std::mutex> held(p.lock);
        for (;;) {
            p.room.wait(held, [&] { return mayStart() || p.stopped || p.nextToMake >= count; });
            if (!mayStart()) return;
            MakePiece(p, p.nextToMake++, make, held);
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    // A thread the system refuses (a process or memory limit) is done without: the calling thread
    // makes whatever no helper takes, so the result is the same, only slower.
    for (unsigned t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(helper);
        } catch (const std::system_error&) {
            break;
        }
    }

    // The calling thread uses each piece as soon as it is made, and makes pieces itself while
    // the next one to use is not ready.
    HostError failure;
    {
        std::unique_lock<std::mutex> held(p.lock);
        while (p.nextToUse < count) {
            Pieces::Piece& next = p.pieces[p.nextToUse];
            if (next.done) {
                std::string text = std::move(next.text);
                HostError error = std::move(next.error);
                next.text = std::string();
                held.unlock();
                if (!error) error = use(p.nextToUse, text);
                text.clear();
                held.lock();
                p.spare.push_back(std::move(text));
                if (error) {
                    failure = std::move(error);
                    break;
                }
                ++p.nextToUse;
                p.room.notify_one();
            } else if (mayStart()) {
                MakePiece(p, p.nextToMake++, make, held);
            } else {
                p.pieceDone.wait(held);
            }
        }
        p.stopped = true;
        p.room.notify_all();
    }
    for (std::thread& t : helpers) t.join();
    return failure;
}

}  // namespace zvhost
