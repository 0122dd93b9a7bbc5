// Slots of a metafile's object table.
#include "output/metafile_objects.h"

namespace kelvaro {

std::vector<std::uint32_t> MetaObjectTable::liveSlots() const {
    std::vector<std::uint32_t> out = pens_.slots();
    for (const std::vector<std::uint32_t>& more : {brushes_.slots(), fonts_.slots()})
        out.insert(out.end(), more.begin(), more.end());
    return out;
}

std::uint32_t MetaObjectTable::freeSlot() {
    // The constructor marks the reserved slots as used, so the scan returns the lowest slot at or
    // above firstSlot. The table grows by one only when no slot is free.
    for (std::size_t i = 0; i < used_.size(); ++i)
        if (!used_[i]) {
            used_[i] = true;
            return static_cast<std::uint32_t>(i);
        }
    used_.push_back(true);
    return static_cast<std::uint32_t>(used_.size() - 1);
}

}  // namespace kelvaro
