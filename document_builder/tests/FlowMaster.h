// A master document for publish files whose Flows write footnotes, as a server sends one beside
// the publish file; the publishing tests and the publish-file fuzz targets write it into the
// publish folder.
#pragma once

namespace qvtest {

// Masters of one page of 600 x 800 points, each with a frame of 300 x 144 points (12 lines of body
// text) on layer "flow": A-Body has on layer "footnotes" one of 300 x 60 points (5 lines), C-Line
// one of 300 x 10 points (one line of 8-point notes, less than one of body text), B-Bare none.
inline constexpr const char* kFlowMaster = R"(<?xml version="1.0" encoding="UTF-8"?>
<HostDocument version="1" document="1" workspace="2" pageWidth="600" pageHeight="800" margins="36 36 36 36" pagesPerSpread="1" activeLayer="3">
  <Layer uid="3" name="Layer 1" visible="true" locked="false" printable="true"/>
  <Layer uid="4" name="flow" visible="true" locked="false" printable="true"/>
  <Layer uid="5" name="footnotes" visible="true" locked="false" printable="true"/>
  <MasterSpread uid="10" prefix="A" name="Body">
    <Page uid="11" bounds="0 0 600 800"/>
    <SpreadLayer uid="12" layer="3"/>
    <SpreadLayer uid="13" layer="4">
      <Item uid="14" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-150 -350 150 -206">
        <Item uid="15" kind="textframe" story="100" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
    <SpreadLayer uid="16" layer="5">
      <Item uid="17" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-150 200 150 260">
        <Item uid="18" kind="textframe" story="101" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
  </MasterSpread>
  <MasterSpread uid="20" prefix="B" name="Bare">
    <Page uid="21" bounds="0 0 600 800"/>
    <SpreadLayer uid="22" layer="3"/>
    <SpreadLayer uid="23" layer="4">
      <Item uid="24" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-150 -350 150 -206">
        <Item uid="25" kind="textframe" story="102" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
    <SpreadLayer uid="26" layer="5"/>
  </MasterSpread>
  <MasterSpread uid="30" prefix="C" name="Line">
    <Page uid="31" bounds="0 0 600 800"/>
    <SpreadLayer uid="32" layer="3"/>
    <SpreadLayer uid="33" layer="4">
      <Item uid="34" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-150 -350 150 -206">
        <Item uid="35" kind="textframe" story="103" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
    <SpreadLayer uid="36" layer="5">
      <Item uid="37" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-150 200 150 210">
        <Item uid="38" kind="textframe" story="104" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
  </MasterSpread>
  <Spread uid="50">
    <Page uid="51" bounds="0 0 600 800" master="10"/>
    <SpreadLayer uid="52" layer="3"/>
    <SpreadLayer uid="53" layer="4"/>
    <SpreadLayer uid="54" layer="5"/>
  </Spread>
  <Story uid="100" text="" frames="15"/>
  <Story uid="101" text="" frames="18"/>
  <Story uid="102" text="" frames="25"/>
  <Story uid="103" text="" frames="35"/>
  <Story uid="104" text="" frames="38"/>
</HostDocument>
)";

}  // namespace qvtest
