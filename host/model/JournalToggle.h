// One entry of a document's journal: a function that undoes a change when applied and makes it
// again when applied once more.
//
// A command that copies a large drawing journals a few entries per object it places, and a
// revert applies and frees them all. The functions hold a few pointers, or a pointer and a shared
// record, which std::function keeps on the heap once they are larger than two pointers: one
// malloc and one free per entry. These keep such functions in the entry itself and only larger
// ones (a whole style record) on the heap.
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace zvhost {

class JournalToggle {
public:
    // Three pointers: as large as an entry of std::function, and enough for most toggles (an
    // object and its two neighbours in the tree; a field and a shared record).
    static constexpr size_t kInlineSize = 3 * sizeof(void*);

    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, JournalToggle>>>
    JournalToggle(F&& toggle)  // NOLINT: made from any toggle, as std::function is
    {
        using T = std::decay_t<F>;
        if constexpr (sizeof(T) <= kInlineSize && alignof(T) <= alignof(void*) &&
                      std::is_nothrow_move_constructible_v<T>) {
            new (fStorage) T(std::forward<F>(toggle));
            fOps = &kInlineOps<T>;
        } else {
            *reinterpret_cast<T**>(fStorage) = new T(std::forward<F>(toggle));
            fOps = &kHeapOps<T>;
        }
    }
    JournalToggle(JournalToggle&& other) noexcept : fOps(other.fOps)
    {
        if (fOps) fOps->move(fStorage, other.fStorage);
        other.fOps = nullptr;
    }
    JournalToggle& operator=(JournalToggle&& other) noexcept
    {
        if (this != &other) {
            Reset();
            fOps = other.fOps;
            if (fOps) fOps->move(fStorage, other.fStorage);
            other.fOps = nullptr;
        }
        return *this;
    }
    JournalToggle(const JournalToggle&) = delete;
    JournalToggle& operator=(const JournalToggle&) = delete;
    ~JournalToggle() { Reset(); }

    void operator()() { fOps->call(fStorage); }

private:
    struct Ops {
        void (*call)(void* storage);
        // Moves the function from `from` to `to` and ends it at `from`.
        void (*move)(void* to, void* from) noexcept;
        void (*destroy)(void* storage) noexcept;
    };

    template <class T>
    static constexpr Ops kInlineOps = {
        [](void* s) { (*static_cast<T*>(s))(); },
        [](void* to, void* from) noexcept {
            new (to) T(std::move(*static_cast<T*>(from)));
            static_cast<T*>(from)->~T();
        },
        [](void* s) noexcept { static_cast<T*>(s)->~T(); },
    };
    template <class T>
    static constexpr Ops kHeapOps = {
        [](void* s) { (**static_cast<T**>(s))(); },
        [](void* to, void* from) noexcept { *static_cast<T**>(to) = *static_cast<T**>(from); },
        [](void* s) noexcept { delete *static_cast<T**>(s); },
    };

    void Reset() noexcept
    {
        if (fOps) fOps->destroy(fStorage);
        fOps = nullptr;
    }

    alignas(void*) unsigned char fStorage[kInlineSize];
    const Ops* fOps = nullptr;
};

}  // namespace zvhost
