/*
 * Converts lengths through the session's millimetre unit, which is looked up by its class in the
 * measurement system. A MillimetreUnit object does this at its first conversion and holds the
 * reference until it is destroyed; the free conversion functions look the unit up on each call.
 * Parsing reads the number first and converts it only when a unit is passed.
 */
#include "document_helpers/UnitHelpers.h"

#include "HostIds.h"
#include "IColor.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "document_helpers/StringHelpers.h"

namespace {

// The millimetre unit of the session's measurement system, with a reference; null without one.
IUnitOfMeasure* QueryMillimetreUnit() {
  ISession* session = GetExecutionContextSession();
  if (!session) return nullptr;
  InterfacePtr<IMeasurementSystem> units(session, kMeasurementSystemIID);
  if (!units) return nullptr;
  const int32 index = units->Location(kMillimetreUnitBoss);
  if (index < 0) return nullptr;
  return units->QueryUnitOfMeasure(index);
}

}  // namespace

MillimetreUnit::~MillimetreUnit() {
  if (fUnit) fUnit->Release();
}

PMReal MillimetreUnit::ToPoints(PMReal millimetres) const {
  // The flag, not the pointer, records the look-up, so a failed one is not repeated: the object
  // then answers 0 for each length.
  if (!fAsked) {
    fUnit = QueryMillimetreUnit();
    fAsked = true;
  }
  return fUnit ? fUnit->UnitsToPoints(millimetres) : PMReal(0.0);
}

PMReal MillimetresToPoints(PMReal millimetres) { return MillimetreUnit().ToPoints(millimetres); }

PMReal PointsToMillimetres(PMReal points) {
  InterfacePtr<IUnitOfMeasure> unit(QueryMillimetreUnit());
  return unit ? unit->PointsToUnits(points) : PMReal(0.0);
}

PMReal ParseMeasurement(const MillimetreUnit* millimetres, const WideString& text) {
  const PMReal value = WideStringToReal(text);
  return millimetres ? millimetres->ToPoints(value) : value;
}

PMReal ParseMeasurement(bool16 millimetres, WideString text) {
  if (!millimetres) return ParseMeasurement(static_cast<const MillimetreUnit*>(nullptr), text);
  const MillimetreUnit unit;
  return ParseMeasurement(&unit, text);
}
