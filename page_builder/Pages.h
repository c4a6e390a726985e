// The names of page transitions, their directions and speeds as the publish XML writes them, and
// the lookup of a name in such a table.
#pragma once

#include <cstddef>

#include "IDTypes.h"
#include "PMString.h"
#include "WideString.h"
#include "page_builder/PublishNumbers.h"

// The value of the first entry whose name equals the text, case ignored; the fallback for the
// empty text and for a text no entry names.
int32 ValueByName(const NamedValue* table, size_t count, const WideString& text, int32 fallback);
template <size_t N>
int32 ValueByName(const NamedValue (&table)[N], const WideString& text, int32 fallback) {
  return ValueByName(table, N, text, fallback);
}

// The transition class of the name (case ignored): "Blinds" 132552 ... "ZoomOut" 132564; any other
// text, "None" and the empty text included, the invalid class (no transition type).
ClassID PageTransitionTypeByName(const WideString& name);
// "Down" 1 ... "VerticalOut" 16 (case ignored); any other text 0.
int32 TransitionDirectionByName(const WideString& name);
// "Slow" 60, "Medium" 40, "Fast" 20 (case ignored); any other text 40.
int32 TransitionSpeedByName(const WideString& name);

// The writer's side of the same tables: the name of a transition class ("None" for any class not
// in the table, the invalid class included), of a direction ("" for any number not in the table, 0
// included) and of a speed (20 "Fast", 40 "Medium", any other number "Slow").
PMString GetTransitionName(ClassID type);
PMString GetTransitionDirectionName(int32 direction);
PMString GetTransitionSpeedName(int32 speed);
