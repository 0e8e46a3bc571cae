// Memory Manager: relocatable blocks (handles with master pointers), fixed
// blocks (pointers), locking and purging, all inside one bounded heap budget.
// An allocation past the budget first purges unlocked purgeable handles and
// then fails with memFullErr.
#pragma once
#include "platform/base/errors.h"
#include "platform/base/mactypes.h"

// Handle state flags as HGetState reports them.
constexpr SInt8 kHandleLocked = SInt8(0x80);
constexpr SInt8 kHandlePurgeable = 0x40;
constexpr SInt8 kHandleResource = 0x20;

OSErr MemError();

Handle NewHandle(Size byteCount);
Handle NewHandleClear(Size byteCount);
Handle TempNewHandle(Size byteCount, OSErr* resultCode);
void DisposeHandle(Handle h);
inline void DisposHandle(Handle h) { DisposeHandle(h); }
Size GetHandleSize(Handle h);
void SetHandleSize(Handle h, Size newSize);
void HLock(Handle h);
void HUnlock(Handle h);
void HPurge(Handle h);
void HNoPurge(Handle h);
SInt8 HGetState(Handle h);
void HSetState(Handle h, SInt8 flags);
void EmptyHandle(Handle h);
void ReallocateHandle(Handle h, Size byteCount);
OSErr HandToHand(Handle* theHndl);
OSErr PtrToHand(const void* srcPtr, Handle* dstHndl, Size size);
OSErr PtrAndHand(const void* ptr, Handle h, Size size);

Ptr NewPtr(Size byteCount);
Ptr NewPtrClear(Size byteCount);
void DisposePtr(Ptr p);
inline void DisposPtr(Ptr p) { DisposePtr(p); }
Size GetPtrSize(Ptr p);
void SetPtrSize(Ptr p, Size newSize);

// Free bytes in the heap, clamped to a signed 32-bit value.
SInt32 FreeMem();
// Purges every purgeable block, then answers the largest block that can be had.
Size MaxMem(Size* grow);
void PurgeSpace(SInt32* total, SInt32* contig);
Size CompactMem(Size cbNeeded);
void PurgeMem(Size cbNeeded);
void MoreMasters();
void MaxApplZone();

void BlockMove(const void* src, void* dst, Size count);

// Stand-in controls. The budget comes from VELMORIX_HEAP (bytes, or with a
// K, M or G suffix) at first use; tests may set it directly.
void vx_heap_set_budget(uint64_t bytes);
uint64_t vx_heap_budget();
// A VELMORIX_HEAP value: a positive whole number of bytes, with an optional
// K, M or G; false (and `bytes` untouched) for anything else.
bool vx_parse_heap_budget(const char* text, uint64_t* bytes);
uint64_t vx_heap_used();
// Budget held for blocks not made yet: it counts as used (FreeMem and every
// allocation see it) but touches no memory, so a large pool can be promised
// at start-up and made block by block as it is used.
bool vx_heap_reserve(uint64_t bytes);  // false when the budget lacks it
void vx_heap_unreserve(uint64_t bytes);
// What NewHandle(byteCount) takes from the budget.
uint64_t vx_handle_cost(Size byteCount);
// Marks a handle as a resource's (HGetState reports kHandleResource).
void vx_handle_set_resource_flag(Handle h, bool isResource);
// Called by DisposeHandle for a handle marked as a resource's, before it is
// freed, so the Resource Manager forgets it.
using VxResourceDisposeHook = void (*)(Handle h);
void vx_set_resource_dispose_hook(VxResourceDisposeHook hook);
// True when h is a live handle made by NewHandle (for argument checks).
bool vx_is_handle(Handle h);
