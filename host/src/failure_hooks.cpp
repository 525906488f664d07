// The test hooks that make the host refuse a chosen registration or allocation.
#include "c4d_memory.h"
#include "plugin_registry.h"

#include <set>

namespace host {
namespace {

struct Failures {
    std::set<Int32> registrations; // ids whose next registration fails
    std::set<Int32> types;         // node types that cannot be allocated
    Int32 objectCountdown = 0;     // NewObjClear calls until the refused one; 0: none
};

Failures& failures() {
    static Failures f;
    return f;
}

} // namespace

void FailRegistration(Int32 id) {
    failures().registrations.insert(id);
}

void FailAllocation(Int32 type) {
    failures().types.insert(type);
}

void FailObjectAllocation(Int32 nth) {
    failures().objectCountdown = nth;
}

void ClearFailures() {
    failures() = Failures();
}

Bool RegistrationRefused(Int32 id) {
    return failures().registrations.erase(id) > 0;
}

Bool AllocationRefused(Int32 type) {
    return failures().types.count(type) > 0;
}

Bool RefuseObjectAllocation() {
    Int32& countdown = failures().objectCountdown;
    return countdown > 0 && --countdown == 0;
}

} // namespace host
