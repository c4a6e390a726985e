// What a view draws with: the graphics port of a view port (interface 5637 of the view port that
// the host hands to IControlView::Draw). The stand-in records every call (host/UI.h: DrawWidget).
#pragma once

#include "AGMImageRecord.h"
#include "IPMUnknown.h"
#include "PMPoint.h"

#pragma GCC visibility push(default)

class IGraphicsPort : public IPMUnknown {
 public:
  enum { kDefaultIID = 5637 };  // kGraphicsPortIID
  virtual void gsave() = 0;
  virtual void grestore() = 0;
  virtual void setrgbcolor(PMReal red, PMReal green, PMReal blue) = 0;
  virtual void setlinewidth(PMReal width) = 0;
  virtual void setstrokewidth(PMReal width) = 0;
  virtual void rectpath(const PMRect& rect) = 0;
  virtual void fill() = 0;
  virtual void moveto(PMReal x, PMReal y) = 0;
  virtual void lineto(PMReal x, PMReal y) = 0;
  virtual void stroke() = 0;
  virtual void translate(PMReal x, PMReal y) = 0;
  // Draws the image with its left-top corner at the origin, through the matrix.
  virtual void image(const AGMImageRecord* record, const PMMatrix& matrix, int32 flags) = 0;
};

// Opens drawing on a view port for a view; the port is the view port's IGraphicsPort.
class AGMGraphicsContext {
 public:
  AGMGraphicsContext(IPMUnknown* viewPort, IPMUnknown* view, SysRgn updateRegion)
      : fViewPort(viewPort), fView(view), fRegion(updateRegion) {}
  IPMUnknown* GetViewPort() const { return fViewPort; }
  IPMUnknown* GetView() const { return fView; }
  SysRgn GetUpdateRegion() const { return fRegion; }

 private:
  IPMUnknown* fViewPort;
  IPMUnknown* fView;
  SysRgn fRegion;
};

#pragma GCC visibility pop
