// Drawing: the graphics port a view draws with, which records every call, the host's interface
// colours, and DrawWidget, which has a view draw itself into a fresh view port.
#include <vector>

#include "CPMUnknown.h"
#include "IControlView.h"
#include "IGraphicsPort.h"
#include "IInterfaceColors.h"
#include "IObjectModel.h"
#include "InterfacePtr.h"
#include "host/Failures.h"
#include "../ui/UIState.h"

namespace host::ui {
namespace {

// Besides the list of calls, the port keeps a running origin, which translate moves, gsave and
// grestore save and restore, and image reads.
class GraphicsPortImpl : public CPMUnknown<IGraphicsPort> {
 public:
  using CPMUnknown::CPMUnknown;
  void gsave() override {
    fSaved.push_back(fOrigin);
    Add("gsave");
  }
  void grestore() override {
    // A grestore without a matching gsave leaves the origin alone but is still recorded.
    if (!fSaved.empty()) {
      fOrigin = fSaved.back();
      fSaved.pop_back();
    }
    Add("grestore");
  }
  void setrgbcolor(PMReal red, PMReal green, PMReal blue) override {
    DrawCall& call = Add("setrgbcolor");
    call.red = red;
    call.green = green;
    call.blue = blue;
  }
  void setlinewidth(PMReal width) override { Add("setlinewidth").width = width; }
  void setstrokewidth(PMReal width) override { Add("setstrokewidth").width = width; }
  void rectpath(const PMRect& rect) override { Add("rectpath").rect = rect; }
  void fill() override { Add("fill"); }
  void moveto(PMReal x, PMReal y) override { Add("moveto").point = PMPoint(x, y); }
  void lineto(PMReal x, PMReal y) override { Add("lineto").point = PMPoint(x, y); }
  void stroke() override { Add("stroke"); }
  void translate(PMReal x, PMReal y) override {
    // Offsets add up: translate(10, 5) and then translate(2, 0) move the origin by (12, 5), while
    // the recorded point is just this call's own offset.
    fOrigin += PMPoint(x, y);
    Add("translate").point = PMPoint(x, y);
  }
  void image(const AGMImageRecord* record, const PMMatrix& matrix, int32) override {
    DrawCall& call = Add("image");
    // Set before the null check, so a call without a record still tells where it was placed. With
    // the origin at (10, 5), a matrix that only shifts by (3, 4) gives (13, 9).
    call.origin = matrix.Transform(fOrigin);
    if (!record) return;
    call.imageWidth = record->boundsRight - record->boundsLeft;
    call.imageHeight = record->boundsBottom - record->boundsTop;
    // Pixels are copied only when a row holds at least three bytes a pixel; otherwise the call
    // keeps its size and has no pixels.
    if (record->baseAddr && call.imageWidth > 0 && call.imageHeight > 0 && record->byteWidth >= call.imageWidth * 3) {
      const auto* rows = static_cast<const uint8*>(record->baseAddr);
      for (int32 y = 0; y < call.imageHeight; ++y) {
        const uint8* row = rows + static_cast<size_t>(y) * static_cast<size_t>(record->byteWidth);
        // Drops the padding at the end of each row: at width 10 and byteWidth 32, 30 bytes are
        // kept and 2 skipped.
        call.pixels.insert(call.pixels.end(), row, row + static_cast<size_t>(call.imageWidth) * 3);
      }
    }
  }
  std::vector<DrawCall> TakeCalls() { return std::move(fCalls); }

 private:
  // The reference points into fCalls and holds only until the next Add, which may move the
  // vector's storage.
  DrawCall& Add(const char* op) {
    fCalls.emplace_back();
    fCalls.back().op = op;
    return fCalls.back();
  }
  std::vector<DrawCall> fCalls;
  std::vector<PMPoint> fSaved;
  PMPoint fOrigin;
};

class InterfaceColorsImpl : public CPMUnknown<IInterfaceColors> {
 public:
  using CPMUnknown::CPMUnknown;
  bool16 GetRealRGBForUIColor(int32 index, PMReal* red, PMReal* green, PMReal* blue) const override {
    UIState* state = State();
    // On failure none of the outputs is written, so a caller must check the result before using
    // them.
    if (!state || index < 0 || index > 3 || !red || !green || !blue) return kFalse;
    *red = state->colors[index][0];
    *green = state->colors[index][1];
    *blue = state->colors[index][2];
    return kTrue;
  }
};

}  // namespace

std::vector<DrawCall> DrawWidget(IControlView* view) {
  if (!view) {
    ReportFailure("the host cannot draw a view that is not there");
    return {};
  }
  InterfacePtr<IGraphicsPort> port(static_cast<IGraphicsPort*>(::CreateObject(kViewPortBoss, kGraphicsPortIID)));
  if (!port) return {};
  view->Draw(port, nullptr);
  // The cast relies on kViewPortBoss being bound to GraphicsPortImpl, as
  // RegisterDrawingImplementations does; change both together. The calls are moved out before port
  // is released.
  return static_cast<GraphicsPortImpl*>(port.get())->TakeCalls();
}

void SetInterfaceColor(int32 index, PMReal red, PMReal green, PMReal blue) {
  UIState* state = State();
  // Takes the same range, 0 to 3, as GetRealRGBForUIColor; other indices are dropped silently.
  if (!state || index < 0 || index > 3) return;
  state->colors[index][0] = red;
  state->colors[index][1] = green;
  state->colors[index][2] = blue;
}

void RegisterDrawingImplementations(ObjectModel& model) {
  RegisterHostImpl<GraphicsPortImpl>(model, kGraphicsPortImpl);
  RegisterHostImpl<InterfaceColorsImpl>(model, kInterfaceColorsImpl);
  model.DefineClass({kViewPortBoss, kInvalidClass, {{kGraphicsPortIID, kGraphicsPortImpl}}});
  model.AddInterfaces(kSessionBoss, {{kInterfaceColorsIID, kInterfaceColorsImpl}});
}

}  // namespace host::ui
