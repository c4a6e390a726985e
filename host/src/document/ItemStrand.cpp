// The owned-item strand of stories: the objects held by anchor characters, with their positions
// and the text frames that show them.
#include <algorithm>
#include <vector>

#include "DocImpl.h"
#include "DocumentImpls.h"
#include "IItemStrand.h"

namespace host::doc {

namespace {

class ItemStrandImpl : public DocImpl<IItemStrand> {
 public:
  using DocImpl::DocImpl;
  void CollectOwnedItems(int32 start, int32 length, OwnedItemDataList* items) const override {
    const Model* m = M();
    const Node* s = N();
    if (!m || !s || !items || s->kind != NodeKind::kStory) return;
    const int64 total = static_cast<int64>(s->content->records.Size());
    const int64 from = std::clamp<int64>(start, 0, total);
    const int64 to = std::clamp<int64>(static_cast<int64>(from) + std::max<int64>(length, 0), from, total);
    // Where each frame of the thread starts and how much it shows.
    std::vector<std::pair<int32, int32>> ranges;
    for (UID frame : s->content->frames) {
      int32 at = 0, count = 0;
      FrameTextRange(*m, frame, &at, &count);
      ranges.emplace_back(at, count);
    }
    // The anchor characters of the range, run by run.
    s->content->records.ForEachRun(static_cast<int32>(from), static_cast<int32>(to), [&](int32 start, int32 end, const CharInfo& c) {
      const UID object(c.anchor);
      const Node* o = m->Get(object);
      if (!o) return;
      for (int64 i = start; i < end; ++i) {
        OwnedItemData data;
        data.fAt = static_cast<int32>(i);
        data.fUID = object;
        data.fClassID = o->cls;
        for (size_t f = 0; f < ranges.size(); ++f)
          if (i >= ranges[f].first && i < static_cast<int64>(ranges[f].first) + ranges[f].second) data.fFrame = s->content->frames[f];
        items->push_back(data);
      }
    });
  }
};

}  // namespace

void RegisterItemStrand(Registrar& r) {
  r.Impl<ItemStrandImpl>(kItemStrandImpl);
  r.Model().AddInterfaces(kTextStoryBoss, {InterfaceBinding{kItemStrandIID, ImplementationID(kItemStrandImpl)}});
}

}  // namespace host::doc
