// A stream that persistent implementations read themselves from and write themselves to. The
// same call reads or writes: XferInt32(n) reads into n on a reading stream and writes n on a
// writing one. Numbers are in the host's byte order (that of the machine).
//
// Stream form of strings: a 32-bit count of UTF-16 code units, then the code units, 16 bits
// each. PMString and WideString use the same form; a PMString's translation flags are not
// streamed (a string read back is not translatable).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HostTypes.h"

#pragma GCC visibility push(default)

class PMString;
class WideString;

class IPMStream {
 public:
  virtual ~IPMStream() = default;
  virtual bool16 IsReading() const = 0;
  virtual bool16 IsWriting() const = 0;
  // Reading past the end yields zeros and sets the stream's failure mark.
  virtual void XferByte(uint8& value) = 0;
  virtual void XferInt16(int16& value) = 0;
  virtual void XferInt32(int32& value) = 0;
  virtual void XferBool(bool16& value) = 0;
  virtual void XferPMString(PMString& text) = 0;
  virtual void XferWideString(WideString& text) = 0;
  // True once a read ran past the end or read a malformed string.
  virtual bool16 HasFailed() const = 0;
  // Raw bytes of a reading stream: copies up to count bytes and answers how many it copied (0 at
  // the end; a short read is no failure). A stream that cannot do so answers 0.
  virtual int32 ReadBytes(uint8* /*buffer*/, int32 /*count*/) { return 0; }
  // Moves a reading stream to the byte position (clamped to its length); false when it cannot.
  virtual bool16 SeekTo(int64 /*position*/) { return kFalse; }
  // Raw bytes of a writing stream: answers how many were written (count unless writing failed).
  // A stream that cannot do so answers 0.
  virtual int32 WriteBytes(const uint8* /*buffer*/, int32 /*count*/) { return 0; }
  // Hands what was written on to its destination; false when that failed (then or before).
  virtual bool16 Flush() { return IsWriting(); }
};

namespace host {

// A stream over bytes in memory.
class MemoryStream final : public IPMStream {
 public:
  // A writing stream, empty.
  MemoryStream();
  // A reading stream over bytes.
  explicit MemoryStream(std::vector<uint8> bytes);

  bool16 IsReading() const override { return fReading ? kTrue : kFalse; }
  bool16 IsWriting() const override { return fReading ? kFalse : kTrue; }
  void XferByte(uint8& value) override;
  void XferInt16(int16& value) override;
  void XferInt32(int32& value) override;
  void XferBool(bool16& value) override;
  void XferPMString(PMString& text) override;
  void XferWideString(WideString& text) override;
  bool16 HasFailed() const override { return fFailed ? kTrue : kFalse; }
  int32 ReadBytes(uint8* buffer, int32 count) override;
  bool16 SeekTo(int64 position) override;
  int32 WriteBytes(const uint8* buffer, int32 count) override;

  // The bytes written (or being read), and how many of them have been read.
  const std::vector<uint8>& Bytes() const { return fBytes; }
  size_t Position() const { return fPosition; }

 private:
  void Xfer(void* data, size_t size);
  void XferUnits(std::u16string& units);

  bool fReading;
  bool fFailed = false;
  std::vector<uint8> fBytes;
  size_t fPosition = 0;
};

}  // namespace host

#pragma GCC visibility pop
