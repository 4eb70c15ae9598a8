// Display-list records.
#include "engine/qorra/src/glPlat/glxDisplayList.h"

// Tells display lists from other index data by tag, after testing for null.
DisplayList* dlGetStruct(void* handle)
{
    auto* record = static_cast<DisplayList*>(handle);
    return record != nullptr && record->magic == DisplayList::kMagic ? record : nullptr;
}
