#include "service_client/ServiceClient.h"

#include <algorithm>
#include <iterator>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "service_client/CallWaiting.h"
#include "service_client/InDesignFolionetServiceSoapProxy.h"
#include "service_client/ServiceClientEnvironment.h"

namespace {

using Proxy = InDesignFolionetServiceSoapProxy;

// The process-wide client; only GetServiceClient and ServiceClient::LogOut touch it.
ServiceClient* gServiceClient = nullptr;
ServiceClientEnvironment* gEnvironment = nullptr;

const char kServicePath[] = "quillworks/services/indesignfolionetservice.asmx";
const char kCookiesCollectionKey[] = "CookiesCollection";


std::wstring Wide(const PMString& text) { return text.GetWString(); }
PMString Host(const std::wstring& text) { return PMString(text); }
bool Flag(bool16 flag) { return flag != kFalse; }
bool16 Host(bool flag) { return flag ? kTrue : kFalse; }

// Whether the text starts with the lower-case ASCII prefix, letters compared without regard to
// case ("HTTP://" is an http URL).
bool StartsWithIgnoringCase(const std::u16string& text, const char* prefix) {
  std::size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= text.size()) return false;
    char16_t unit = text[i];
    if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
    if (unit != static_cast<char16_t>(prefix[i])) return false;
  }
  return true;
}

// The endpoint of a URL: the URL followed by the service path, its scheme in lower case. Only a
// plain ASCII http or https URL qualifies (the scheme in any case): no blank (the runtime reads
// blanks as a list of endpoints), no control character and nothing outside ASCII (narrowing such
// a text could name another host). Any other URL gives "", and the client then makes no
// connection at all. A user name and password before "@" are left out: the runtime would send
// them as Basic authorization, in clear text over http; the session comes from LogIn alone.
std::string EndpointOf(const PMString& url) {
  const std::u16string& text = url.GetUTF16();
  const bool http = StartsWithIgnoringCase(text, "http://");
  const bool https = StartsWithIgnoringCase(text, "https://");
  if (!http && !https) return std::string();
  std::size_t hostStart = https ? 8u : 7u;
  const std::size_t userEnd = text.substr(0, text.find_first_of(u"/?#", hostStart)).rfind(u'@');
  if (userEnd != std::u16string::npos && userEnd >= hostStart) hostStart = userEnd + 1;
  if (text.size() <= hostStart) return std::string();
  std::string narrow(https ? "https://" : "http://");
  narrow.reserve(text.size() + sizeof kServicePath);
  for (std::size_t i = hostStart; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit <= 0x20 || unit >= 0x7F) return std::string();
    narrow.push_back(static_cast<char>(unit));
  }
  return narrow + kServicePath;
}

// A cookie field as text.
std::string Text(const char* field) { return field ? std::string(field) : std::string(); }

// The path of a cookie as the server set it: the runtime keeps it without its leading "/", and
// gives a cookie set without a path the request's path, which the server never named.
std::string PathText(const Proxy& proxy, const soap_cookie& cookie) {
  if (!cookie.path || !proxy.CookiePathWasSet(cookie)) return std::string();
  return *cookie.path == '/' ? std::string(cookie.path) : "/" + std::string(cookie.path);
}

// The user action running, if any (ServiceAction): its bound, the time its calls took, and what
// it did not do.
struct ActionState {
  int users = 0;
  std::chrono::steady_clock::duration bound{};
  std::chrono::steady_clock::duration spent{};
  bool passed = false;
  std::vector<std::pair<std::string, int>> notDone;

  std::chrono::steady_clock::duration Left() const { return bound - spent; }
  void NotDone(const char* operation) {
    passed = true;
    for (auto& entry : notDone)
      if (entry.first == operation) {
        ++entry.second;
        return;
      }
    notDone.emplace_back(operation, 1);
  }
};
ActionState gAction;

// The operation a request belongs to, by name.
template <class Request>
struct OperationName;
#define QV_FIELD(name, type)
#define QV_OPERATION(k, Op, sent, REQ, RSP)      \
  template <>                                      \
  struct OperationName<_ns1__##Op> {               \
    static constexpr const char* kName = #Op;      \
  };
#include "service_messages/OperationCatalogue.def"

// What the server answers when it refuses an operation, by the operation catalogue's refusal rows.
enum class RefusalRule { kAnyOf, kAllBut, kBelow };
#define QV_REFUSAL_RULE_any_of RefusalRule::kAnyOf
#define QV_REFUSAL_RULE_all_but RefusalRule::kAllBut
#define QV_REFUSAL_RULE_below RefusalRule::kBelow

// A result as the wire writes it: a text in UTF-8, a flag as "true" or "false", an integer in decimal.
std::string WireText(const std::wstring& text) { return PMString(text).GetUTF8String(); }
std::string WireText(bool flag) { return flag ? "true" : "false"; }
std::string WireText(int number) { return std::to_string(number); }

// The refusal row of the operation whose reply is Response: none for an operation without one.
template <class Response>
struct RefusalOf {
  static constexpr bool kAny = false;
};
#define QV_FIELD(name, type)
#define QV_OPERATION(k, Op, sent, REQ, RSP)
#define QV_REFUSAL(Op, rule, ...)                                                             \
  template <>                                                                                 \
  struct RefusalOf<_ns1__##Op##Response> {                                                    \
    static constexpr bool kAny = true;                                                        \
    static constexpr RefusalRule kRule = QV_REFUSAL_RULE_##rule;                              \
    static constexpr const char* kValues[] = {__VA_ARGS__};                                   \
    static std::string Answer(const _ns1__##Op##Response& reply) { return WireText(reply.Op##Result); } \
  };
#include "service_messages/OperationCatalogue.def"

// Whether a number's text is a whole decimal number, read into *number.
bool ReadWholeNumber(const std::string& text, long long* number) {
  if (text.empty() || text.size() > 18) return false;
  std::size_t at = text[0] == '-' ? 1 : 0;
  if (at == text.size()) return false;
  long long value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    value = value * 10 + (text[at] - '0');
  }
  *number = text[0] == '-' ? -value : value;
  return true;
}

// The one reading of the refusal rows: whether the answer, as the wire writes it, is one by which
// the server refuses its operation under the rule and values of the operation's row.
bool AnswerRefuses(RefusalRule rule, const char* const* values, std::size_t count, const std::string& answer) {
  if (rule == RefusalRule::kBelow) {
    long long number = 0;
    long long bound = 0;
    return ReadWholeNumber(answer, &number) && count == 1 && ReadWholeNumber(values[0], &bound) && number < bound;
  }
  const bool listed = std::find(values, values + count, answer) != values + count;
  return rule == RefusalRule::kAnyOf ? listed : !listed;
}

// The answer of the reply when it refuses the operation (AnswerRefuses): true with *answer set.
template <class Response>
bool ReplyRefuses(const Response& reply, std::string* answer) {
  if constexpr (RefusalOf<Response>::kAny) {
    using Row = RefusalOf<Response>;
    *answer = Row::Answer(reply);
    return AnswerRefuses(Row::kRule, Row::kValues, std::size(Row::kValues), *answer);
  } else {
    static_cast<void>(reply);
    static_cast<void>(answer);
    return false;
  }
}

// Set when the handshake of the current call refused a certificate of the server's chain; calls
// are made on one thread at a time, each on a connection of its own.
thread_local bool tCertificateRefused = false;

int NoteCertificateVerdict(int ok, X509_STORE_CTX*) {
  if (!ok) tCertificateRefused = true;
  return ok;
}

// Whether the runtime's texts of the failure (its fault string and detail) speak of a certificate.
bool RuntimeTextNamesCertificate(struct soap* context) {
  for (const char* const* text : {soap_faultstring(context), soap_faultdetail(context)}) {
    if (!text || !*text) continue;
    std::string lower(*text);
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (lower.find("certificate") != std::string::npos) return true;
  }
  return false;
}


}  // namespace

long long PositiveSetting(const PMString& text, long long fallback) {
  const std::u16string& units = text.GetUTF16();
  long long value = 0;
  bool number = !units.empty() && units.size() <= 9;
  for (char16_t unit : units) {
    if (unit < u'0' || unit > u'9') number = false;
    else value = value * 10 + (unit - u'0');
  }
  return number && value >= 1 ? value : fallback;
}

ServiceAction::ServiceAction()
    : ServiceAction(PositiveSetting(GetServiceClientEnvironment() ? GetServiceClientEnvironment()->GetMaxActionSeconds()
                                                                   : PMString(),
                                    kDefaultActionSeconds)) {}

ServiceAction::ServiceAction(long long seconds) {
  if (gAction.users++ > 0) return;  // joins the action running
  started = true;
  gAction = ActionState();
  gAction.users = 1;
  gAction.bound = std::chrono::seconds(seconds < 1 ? 1 : seconds);
}

ServiceAction::~ServiceAction() {
  if (--gAction.users == 0) gAction = ActionState();
}

bool ServiceAction::BoundPassed() const { return gAction.passed; }

const std::vector<std::pair<std::string, int>>& ServiceAction::NotDone() const { return gAction.notDone; }

long long ServiceAction::Seconds() const {
  return std::chrono::duration_cast<std::chrono::seconds>(gAction.bound).count();
}

ServiceClientEnvironment* SetServiceClientEnvironment(ServiceClientEnvironment* environment) {
  ServiceClientEnvironment* previous = gEnvironment;
  gEnvironment = environment;
  return previous;
}

ServiceClientEnvironment* GetServiceClientEnvironment() { return gEnvironment; }

ServiceClient::ServiceClient(PMString newUserName, int32 newLanguageIndex, PMString newUrl,
                             PMString newProjectFolder, PMString newServerHost)
    : proxy(std::make_unique<Proxy>()) {
  Assign(newUserName, newLanguageIndex, newUrl, newProjectFolder, newServerHost);
  SetUpTransport();
}

// The proxy's destructor frees the context's data and closes it.
ServiceClient::~ServiceClient() = default;

void ServiceClient::SetCallLimits(const ServiceCallLimits& newLimits) {
  limits = newLimits;
  ApplyCallLimits(limits);
}

void ServiceClient::ApplyCallLimits(const ServiceCallLimits& callLimits) {
  proxy->connect_timeout = callLimits.connectSeconds;
  proxy->send_timeout = callLimits.sendSeconds;
  proxy->recv_timeout = callLimits.receiveSeconds;
  // The runtime's transfer bound: sending the request and reading the whole reply, whatever the
  // pace of the bytes; the per-read time-out alone lets a trickling server go on for ever.
  proxy->transfer_timeout = callLimits.callSeconds;
  // The runtime's bound on the bytes of one reply; beyond it the read fails and the call with it.
  proxy->recv_maxlength = callLimits.maxReplyBytes;
}

void ServiceClient::SetUpTransport() {
  SetCallLimits(limits);
  // Every call opens a new connection. The kernel sizes its socket buffers (and grows them for a
  // large reply); the runtime's fixed 64 KB would cost two system calls per connection and cap
  // the receive window.
  proxy->sndbuf = 0;
  proxy->rcvbuf = 0;
  // HTTPS checks the server: its certificate must chain to the system's CA store (or to the CA
  // bundle that config.ini names) and be made out for the host of the endpoint.
  if (ServiceClientEnvironment* environment = GetServiceClientEnvironment())
    caFile = environment->GetCAFile().GetUTF8String();
  soap_ssl_init();
  // Notes a certificate the handshake refused, so that the failure can be told as such; the
  // verdict stays OpenSSL's own.
  proxy->fsslverify = &NoteCertificateVerdict;
  soap_ssl_client_context(proxy.get(), SOAP_SSL_DEFAULT, nullptr, nullptr, caFile.empty() ? nullptr : caFile.c_str(),
                          nullptr, nullptr);
}

void ServiceClient::Assign(const PMString& newUserName, int32 newLanguageIndex, const PMString& newUrl,
                           const PMString& newProjectFolder, const PMString& newServerHost) {
  userName = newUserName;
  languageIndex = static_cast<int16>(static_cast<uint16>(static_cast<uint32>(newLanguageIndex) & 0xFFFFu));
  url = newUrl;
  serverHost = newServerHost;
  projectFolder = newProjectFolder;
  endpoint = EndpointOf(url);
  proxy->soap_endpoint = endpoint.c_str();
}

ServiceClient* GetServiceClient(PMString userName, int32 languageIndex, PMString url, PMString projectFolder,
                                PMString serverHost) {
  if (!gServiceClient) gServiceClient = new ServiceClient(userName, languageIndex, url, projectFolder, serverHost);
  gServiceClient->Assign(userName, languageIndex, url, projectFolder, serverHost);
  return gServiceClient;
}

ServiceOutcome LogOutServiceClient(PMString userName, PMString url) {
  return GetServiceClient(userName, 0, url, PMString(), PMString())->LogOut();
}

// The common rule of every request: the user-name element gets the client's user, the
// languageIndex element (where there is one) the client's index widened with its sign; fill adds
// the method's own fields.
namespace {
template <class T, class = void>
struct HasUsername : std::false_type {};
template <class T>
struct HasUsername<T, std::void_t<decltype(&T::username)>> : std::true_type {};
template <class T, class = void>
struct HasUserName : std::false_type {};
template <class T>
struct HasUserName<T, std::void_t<decltype(&T::userName)>> : std::true_type {};
template <class T, class = void>
struct HasLanguageIndex : std::false_type {};
template <class T>
struct HasLanguageIndex<T, std::void_t<decltype(&T::languageIndex)>> : std::true_type {};
// Whether the fault the server answered says that the call came without a live session: its
// subcode (SOAP 1.2) or code (SOAP 1.1) names NotLoggedIn, whatever the prefix.
bool FaultSaysSessionEnded(const Proxy& proxy) {
  const SOAP_ENV__Fault* fault = proxy.fault;
  if (!fault) return false;
  const char* name = fault->faultcode;
  if (fault->SOAP_ENV__Code && fault->SOAP_ENV__Code->SOAP_ENV__Subcode)
    name = fault->SOAP_ENV__Code->SOAP_ENV__Subcode->SOAP_ENV__Value;
  if (!name) return false;
  const char* colon = std::strrchr(name, ':');
  return std::strcmp(colon ? colon + 1 : name, "NotLoggedIn") == 0;
}
}  // namespace

template <class Request, class Response, class Fill>
ServiceOutcome ServiceClient::Call(int (Proxy::*operation)(Request*, Response&), Response& response, Fill fill) {
  Request request;
  if constexpr (HasUsername<Request>::value) request.username = Wide(userName);
  if constexpr (HasUserName<Request>::value) request.userName = Wide(userName);
  if constexpr (HasLanguageIndex<Request>::value) request.languageIndex = static_cast<int>(languageIndex);
  fill(request);
  lastCallFoundNoServer = true;
  lastCallPastActionBound = false;
  lastCallRefusedCertificate = false;
  lastCallTimedOut = false;
  lastCallCancelled = false;
  lastCallSessionEnded = false;
  lastFaultReason = PMString();
  const char* const name = OperationName<Request>::kName;
  if (endpoint.empty()) return ServiceOutcome(CallStatus::kNoServer, PMString(), false, name);
  const bool bounded = gAction.users > 0;
  if (bounded) {
    // The call gets what is left of its action's bound, in whole seconds; nothing left, no call.
    const auto left = gAction.Left();
    if (left <= std::chrono::steady_clock::duration::zero()) {
      gAction.NotDone(name);
      lastCallFoundNoServer = false;
      lastCallPastActionBound = true;
      return ServiceOutcome(CallStatus::kPastActionBound, PMString(), false, name);
    }
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(left + std::chrono::seconds(1) -
                                                                                std::chrono::nanoseconds(1))
                                  .count();
    ServiceCallLimits capped = limits;
    for (int* bound : {&capped.connectSeconds, &capped.sendSeconds, &capped.receiveSeconds, &capped.callSeconds})
      if (*bound <= 0 || *bound > seconds) *bound = static_cast<int>(seconds);
    ApplyCallLimits(capped);
  }
  proxy->soap_endpoint = endpoint.c_str();
  tCertificateRefused = false;
  const auto start = std::chrono::steady_clock::now();
  int status = ((*proxy).*operation)(&request, response);
  // A reply whose Body holds nothing of the operation (an empty Body) answered nothing: the runtime
  // reads it as a success with every field absent, which would read as the server's answer.
  if (status == SOAP_OK && proxy->ReplyHeldNoResponse()) status = SOAP_NO_TAG;
  if (bounded) {
    ApplyCallLimits(limits);
    gAction.spent += std::chrono::steady_clock::now() - start;
    // A call that failed once the bound was reached was cut by it.
    if (status != SOAP_OK && gAction.Left() <= std::chrono::steady_clock::duration::zero()) {
      gAction.NotDone(name);
      lastCallPastActionBound = true;
    }
  }
  lastCallFoundNoServer = status == SOAP_TCP_ERROR;
  lastCallTimedOut = status != SOAP_OK && !lastCallPastActionBound && proxy->ReplyTimedOut();
  lastCallCancelled = status != SOAP_OK && proxy->ReplyCancelled();
  lastCallSessionEnded = status != SOAP_OK && FaultSaysSessionEnded(*proxy);
  // An answer by which the server refuses the operation (its catalogue row) is a call not done.
  std::string refusal;
  const bool refused = status == SOAP_OK && ReplyRefuses(response, &refusal);
  // A call that failed after its result was read (the rest of the reply cut, over the size bound
  // or past the deadline), or that the server refused by its answer, keeps nothing of it: every
  // method then gives its failure value.
  if (status != SOAP_OK || refused) response = Response();
  // The server's own words for a fault it answered, before the reply's memory goes.
  const bool answeredFault = status == SOAP_FAULT || status == SOAP_CLI_FAULT || status == SOAP_SVR_FAULT;
  const char* reason = answeredFault && proxy->fault ? proxy->soap_fault_string() : nullptr;
  if (reason) {
    // Whole characters of UTF-8 take at most four bytes each: the prefix read holds more than the
    // characters kept, however long the reason.
    const std::size_t bytes = std::strlen(reason);
    const std::size_t read = std::min(bytes, 4 * (kKeptFaultReasonCharacters + 1));
    lastFaultReason = CutServerText(PMString(std::string(reason, read)), kKeptFaultReasonCharacters);
  }
  // A secure connection refused for the server's certificate: the chain refused in the handshake,
  // or after it (the runtime's own checks of the verdict and of the host name, which name the
  // certificate in their texts).
  if (status == SOAP_SSL_ERROR)
    lastCallRefusedCertificate = tCertificateRefused || RuntimeTextNamesCertificate(proxy.get());
  ReleaseReply();
  if (refused) {
    PMString answer(refusal.c_str());
    answer = CutServerText(answer, kKeptFaultReasonCharacters);
    return ServiceOutcome(CallStatus::kRefusedByAnswer, std::move(answer), false, name);
  }
  return ServiceOutcome(StatusOfCall(status), lastFaultReason, status != SOAP_OK && proxy->RequestSent(), name);
}

// How the call that ended with the runtime's status went, from what Call noted of it.
CallStatus ServiceClient::StatusOfCall(int status) const {
  if (status == SOAP_OK) return CallStatus::kDone;
  if (lastCallPastActionBound) return CallStatus::kPastActionBound;
  if (lastCallSessionEnded) return CallStatus::kSessionEnded;
  if (lastCallRefusedCertificate) return CallStatus::kCertificateRefused;
  if (lastCallFoundNoServer) return CallStatus::kNoServer;
  if (lastCallCancelled) return CallStatus::kCancelled;
  if (lastCallTimedOut) return CallStatus::kTimedOut;
  switch (status) {
    case SOAP_FAULT:
    case SOAP_CLI_FAULT:
    case SOAP_SVR_FAULT:
      return CallStatus::kRefused;
    case SOAP_SYNTAX_ERROR:
    case SOAP_HTTP_ERROR:
    case SOAP_OCCURS:
    case SOAP_TAG_MISMATCH:
    case SOAP_TYPE:
    case SOAP_NO_METHOD:
    case SOAP_NO_TAG:
    case SOAP_VERSIONMISMATCH:
    // The runtime's status of a reply whose Body holds an element other than the operation's
    // response or a fault: the HTTP status of the reply, 200.
    case 200:
      return CallStatus::kMalformedReply;
    default:
      return CallStatus::kUnanswered;
  }
}

namespace {
CallWaiting* gCallWaiting = nullptr;
}  // namespace

void SetCallWaiting(CallWaiting* waiting) { gCallWaiting = waiting; }
CallWaiting* GetCallWaiting() { return gCallWaiting; }

const char* CallStatusName(CallStatus status) {
  switch (status) {
    case CallStatus::kDone: return "done";
    case CallStatus::kRefused: return "refused";
    case CallStatus::kRefusedByAnswer: return "refused by its answer";
    case CallStatus::kSessionEnded: return "session ended";
    case CallStatus::kTimedOut: return "timed out";
    case CallStatus::kCancelled: return "cancelled";
    case CallStatus::kPastActionBound: return "past the action's bound";
    case CallStatus::kNoServer: return "no server";
    case CallStatus::kCertificateRefused: return "certificate refused";
    case CallStatus::kMalformedReply: return "malformed reply";
    case CallStatus::kUnanswered: return "unanswered";
    case CallStatus::kNotSent: return "not sent";
    case CallStatus::kNotDownloaded: return "not downloaded";
  }
  return "unknown";
}

NameRefusal NameRefusalOf(const ServiceOutcome& outcome) {
  if (!outcome.RefusedByAnswer()) return NameRefusal::kOther;
  const std::string answer = outcome.Answer().GetUTF8String();
  if (answer == "1") return NameRefusal::kUnknownItem;
  if (answer == "2") return NameRefusal::kNotValid;
  if (answer == "3") return NameRefusal::kNotAllowed;
  return NameRefusal::kOther;
}

PMString CutServerText(const PMString& text, std::size_t maxCharacters) {
  const std::u16string& units = text.GetUTF16();
  std::size_t end = 0;
  std::size_t characters = 0;
  while (end < units.size() && characters < maxCharacters) {
    const bool pair = units[end] >= 0xD800 && units[end] <= 0xDBFF && end + 1 < units.size() &&
                      units[end + 1] >= 0xDC00 && units[end + 1] <= 0xDFFF;
    end += pair ? 2 : 1;
    ++characters;
  }
  PMString result(end < units.size() ? units.substr(0, end) + u"\u2026" : units);
  result.SetTranslatable(kFalse);
  return result;
}

// The result has been copied into the response object: what the runtime allocated for the reply
// (texts, records, the header, a fault) goes now, so that a long session keeps no memory per
// call. A reply that carried a SOAP header still makes the next request carry the empty header.
void ServiceClient::ReleaseReply() {
  const bool header = proxy->header != nullptr;
  soap_destroy(proxy.get());
  soap_end(proxy.get());
  proxy->header = nullptr;
  proxy->fault = nullptr;
  if (header) ::soap_header(proxy.get());
}

// ---- Session -------------------------------------------------------------------------------------

ServiceResult<bool16> ServiceClient::LogIn(const PMString& password) {
  _ns1__LogInResponse response;
  response.LogInResult = 0;
  // The session cookie of a log-in is kept only when the server accepted it.
  proxy->holdReplyCookies = true;
  ServiceOutcome call = Call(&Proxy::LogIn, response, [&](_ns1__LogIn& r) { r.password = Wide(password); });
  proxy->holdReplyCookies = false;
  const int outcome = call.Failed() ? -1 : response.LogInResult;
  if (outcome == 0) proxy->KeepReplyCookies();

  std::string text;
  for (const soap_cookie* cookie = proxy->cookies; cookie; cookie = cookie->next) {
    const std::string name = Text(cookie->name);
    const std::string value = Text(cookie->value);
    text += name + "|" + value + "|" + PathText(*proxy, *cookie) + "|" + Text(cookie->domain) + ",";
    cookies.emplace(name, value);  // a name already present keeps its value
  }
  if (ServiceClientEnvironment* environment = GetServiceClientEnvironment())
    environment->StoreOption(PMString(kCookiesCollectionKey), PMString(text));
  return {std::move(call), Host(outcome == 0)};
}

ServiceOutcome ServiceClient::LogOut() {
  _ns1__LogOutResponse response;
  // The session ends here whatever the server answers: the client and its cookies go. The call's
  // outcome tells whether the server ended its side too.
  const ServiceOutcome ended = Call(&Proxy::LogOut, response, [](_ns1__LogOut&) {});
  cookies.clear();
  soap_destroy(proxy.get());
  soap_end(proxy.get());
  soap_done(proxy.get());
  if (gServiceClient == this) gServiceClient = nullptr;
  delete this;
  return ended;
}

// ---- Operations that only fill their request and call ------------------------------------------
//
// The methods of the catalogue's rows marked plain (ServiceClient::<Operation>) and send
// (ServiceClient::Send<Operation>) are expanded from those rows. A method takes one argument per
// request field, in wire order, but for the fields that Call fills from the client (the user name,
// the language index); each argument fills the field of its name: a text unit for unit, a flag as
// true when it is not 0, an integer as it is. The method answers the reply's result field as a
// text, a flag or an integer; after a failed call Call has reset it to "", false or 0.

namespace {

// 1 for a request field that Call fills from the client (either spelling of the user name, the
// language index), 0 for one that an argument fills.
#define QV_CLIENT_SETTING_username ~, 1
#define QV_CLIENT_SETTING_userName ~, 1
#define QV_CLIENT_SETTING_languageIndex ~, 1
#define QV_SECOND(a, b, ...) b
#define QV_SECOND_OF(...) QV_SECOND(__VA_ARGS__)
#define QV_IS_SETTING(name) QV_SECOND_OF(QV_CLIENT_SETTING_##name, 0, ~)
#define QV_CAT(a, b) QV_CAT_I(a, b)
#define QV_CAT_I(a, b) a##b

int32 Host(int number) { return number; }

void Assign(std::wstring& field, const PMString& argument) { field = Wide(argument); }
void Assign(bool& field, bool16 argument) { field = Flag(argument); }
void Assign(int& field, int32 argument) { field = argument; }

// The request's fields that arguments fill, in wire order.
#define QV_FIELD(name, type) QV_CAT(QV_ARGUMENT_FIELD_, QV_IS_SETTING(name))(name)
#define QV_ARGUMENT_FIELD_0(name) , std::tie(request.name)
#define QV_ARGUMENT_FIELD_1(name)
#define QV_ARGUMENT_FIELDS_none(Op, ...)
#define QV_ARGUMENT_FIELDS_own(Op, ...)
#define QV_ARGUMENT_FIELDS_plain(Op, ...) \
  auto ArgumentFields(_ns1__##Op& request) { return std::tuple_cat(std::tuple<>() __VA_ARGS__); }
#define QV_ARGUMENT_FIELDS_send QV_ARGUMENT_FIELDS_plain
#define QV_OPERATION(k, Op, sent, REQ, RSP) QV_ARGUMENT_FIELDS_##sent(Op, REQ)
#include "service_messages/OperationCatalogue.def"

template <class... Fields, class... Arguments>
void FillArguments(std::tuple<Fields&...> fields, const Arguments&... arguments) {
  static_assert(sizeof...(Fields) == sizeof...(Arguments), "one argument per field");
  std::apply([&](Fields&... field) { (Assign(field, arguments), ...); }, fields);
}

// An argument of the field's type. "Argument_string(itemID)" both declares the parameter itemID in
// a method's parameter list and passes it on in the method's body.
using Argument_string = const PMString&;
using Argument_int = int32;
using Argument_boolean = bool16;

}  // namespace

// The parameter list from the arguments, each written with a comma before it: without the first
// comma, or empty (a method takes at most seven arguments).
#define QV_PARAMETERS(...) QV_CAT(QV_PARAMETERS_, QV_NINTH(~ __VA_ARGS__, 1, 1, 1, 1, 1, 1, 1, 0, ~))(__VA_ARGS__)
#define QV_NINTH(a, b, c, d, e, f, g, h, n, ...) n
#define QV_PARAMETERS_0(...)
#define QV_PARAMETERS_1(first, ...) __VA_ARGS__

#define QV_FIELD(name, type) QV_CAT(QV_ARGUMENT_, QV_IS_SETTING(name))(name, type)
#define QV_ARGUMENT_0(name, type) , Argument_##type(name)
#define QV_ARGUMENT_1(name, type)
#define QV_METHOD(Method, Op, ...)                                                                           \
  auto ServiceClient::Method(QV_PARAMETERS(__VA_ARGS__))                                                  \
      ->ServiceResult<decltype(Host(_ns1__##Op##Response().Op##Result))> {                                   \
    _ns1__##Op##Response response;                                                                         \
    ServiceOutcome call =                                                                                  \
        Call(&Proxy::Op, response, [&](_ns1__##Op& request) { FillArguments(ArgumentFields(request) __VA_ARGS__); }); \
    return {std::move(call), Host(response.Op##Result)};                                                   \
  }
#define QV_METHOD_none(Op, ...)
#define QV_METHOD_own(Op, ...)
#define QV_METHOD_plain(Op, ...) QV_METHOD(Op, Op, __VA_ARGS__)
#define QV_METHOD_send(Op, ...) QV_METHOD(Send##Op, Op, __VA_ARGS__)
#define QV_OPERATION(k, Op, sent, REQ, RSP) QV_METHOD_##sent(Op, REQ)
#include "service_messages/OperationCatalogue.def"

// ---- Operations with behaviour of their own ----------------------------------------------------
//
// The catalogue's rows marked own (LogIn and LogOut are the session's, above): a request field
// that no argument of its name fills (a file's bytes, a constant, the move type, the project
// folder, the language index given as an argument), or a result that depends on the call's status.

ServiceResult<PMString> ServiceClient::AddOrSaveMediaDocumentByteArray(const PMString& targetItemId, const PMString& fileName,
                                                        const PMString& localFilePath, bool16 addNew) {
  std::vector<unsigned char> bytes;
  {
    const ServiceOutcome notSent(CallStatus::kNotSent, PMString(), false,
                                 Flag(addNew) ? "AddMediaDocumentByteArray" : "SaveMediaDocumentByteArray");
    std::FILE* file = std::fopen(localFilePath.GetUTF8String().c_str(), "rb");
    if (!file) return {notSent, PMString()};
    bool read = std::fseek(file, 0, SEEK_END) == 0;
    const long length = read ? std::ftell(file) : -1;
    read = read && length >= 0 && length <= 0x7FFFFFFF && std::fseek(file, 0, SEEK_SET) == 0;
    if (read) {
      bytes.resize(static_cast<std::size_t>(length));
      read = bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!read) return {notSent, PMString()};
  }
  // The payload points at the bytes for the call only; the request releases nothing.
  xsd__base64Binary payload;
  payload.__ptr = bytes.empty() ? nullptr : bytes.data();
  payload.__size = static_cast<int>(bytes.size());
  static unsigned char noBytes = 0;
  if (!payload.__ptr) payload.__ptr = &noBytes;
  if (Flag(addNew)) {
    _ns1__AddMediaDocumentByteArrayResponse response;
    ServiceOutcome call = Call(&Proxy::AddMediaDocumentByteArray, response, [&](_ns1__AddMediaDocumentByteArray& r) {
      r.file = &payload;
      r.fileName = Wide(fileName);
      r.parentFolderItemId = Wide(targetItemId);
    });
    return {std::move(call), Host(response.AddMediaDocumentByteArrayResult)};
  }
  _ns1__SaveMediaDocumentByteArrayResponse response;
  ServiceOutcome call = Call(&Proxy::SaveMediaDocumentByteArray, response, [&](_ns1__SaveMediaDocumentByteArray& r) {
    r.file = &payload;
    r.fileName = Wide(fileName);
    r.mediaItemId = Wide(targetItemId);
  });
  return {std::move(call), Host(response.SaveMediaDocumentByteArrayResult)};
}

ServiceResult<bool16> ServiceClient::CreateStaticTextItem(const PMString& itemID, const PMString& value, const PMString& itemName) {
  _ns1__CreateStaticTextItemResponse response;
  ServiceOutcome call = Call(&Proxy::CreateStaticTextItem, response, [&](_ns1__CreateStaticTextItem& r) {
    r.itemID = Wide(itemID);
    r.value = Wide(value);
    r.itemName = Wide(itemName);
    r.folderID.clear();
  });
  return {std::move(call), Host(response.CreateStaticTextItemResult)};
}

ServiceOutcome ServiceClient::DuplicateItem(const PMString& sourceID, bool16 includeChildren, int32 amountOfCopies) {
  _ns1__DuplicateItemResponse response;
  return Call(&Proxy::DuplicateItem, response, [&](_ns1__DuplicateItem& r) {
    r.sourceID = Wide(sourceID);
    r.targetName.clear();
    r.includeChildren = Flag(includeChildren);
    r.amountOfCopies = amountOfCopies;
  });
}

ServiceResult<PMString> ServiceClient::GetLanguageByIndex(int32 index) {
  _ns1__GetLanguageByIndexResponse response;
  ServiceOutcome call = Call(&Proxy::GetLanguageByIndex, response, [&](_ns1__GetLanguageByIndex& r) { r.languageIndex = index; });
  return {std::move(call), Host(response.GetLanguageByIndexResult)};
}

ServiceResult<int32> ServiceClient::GetUserDefaultLanguage() {
  _ns1__GetUserDefaultLanguageResponse response;
  ServiceOutcome call = Call(&Proxy::GetUserDefaultLanguage, response, [](_ns1__GetUserDefaultLanguage&) {});
  const int32 language = call.Failed() ? -1 : response.GetUserDefaultLanguageResult;
  return {std::move(call), language};
}

namespace {
// MoveItem's move types.
constexpr int kMoveUp = 1;
constexpr int kMoveDown = 2;
constexpr int kMoveFirst = 3;
constexpr int kMoveLast = 4;
}  // namespace

#define QV_MOVE_ITEM_METHOD(Method, moveType)                                      \
  ServiceResult<PMString> ServiceClient::Method(const PMString& itemID) {                          \
    _ns1__MoveItemResponse response;                                                \
    ServiceOutcome call = Call(&Proxy::MoveItem, response, [&](_ns1__MoveItem& r) {                       \
      r.itemID = Wide(itemID);                                                      \
      r.movetype = moveType;                                                        \
    });                                                                             \
    return {std::move(call), Host(response.MoveItemResult)};                                           \
  }
QV_MOVE_ITEM_METHOD(MoveItemUp, kMoveUp)
QV_MOVE_ITEM_METHOD(MoveItemDown, kMoveDown)
QV_MOVE_ITEM_METHOD(MoveItemFirst, kMoveFirst)
QV_MOVE_ITEM_METHOD(MoveItemLast, kMoveLast)
#undef QV_MOVE_ITEM_METHOD

ServiceResult<int32> ServiceClient::SetDataFieldValue(const PMString& itemID, const PMString& fieldname, const PMString& value) {
  _ns1__SetDataFieldValueResponse response;
  ServiceOutcome call = Call(&Proxy::SetDataFieldValue, response, [&](_ns1__SetDataFieldValue& r) {
    r.itemID = Wide(itemID);
    r.fieldname = Wide(fieldname);
    r.value = Wide(value);
  });
  const int32 stored = call.Failed() ? -1 : response.SetDataFieldValueResult;
  return {std::move(call), stored};
}

ServiceResult<int32> ServiceClient::SetDataFieldsValues(const PMString& itemID, const PMString& fieldnames, const PMString& values,
                                         const PMString& fieldSeperator) {
  _ns1__SetDataFieldsValuesResponse response;
  ServiceOutcome call = Call(&Proxy::SetDataFieldsValues, response, [&](_ns1__SetDataFieldsValues& r) {
    r.itemID = Wide(itemID);
    r.fieldnames = Wide(fieldnames);
    r.values = Wide(values);
    r.fieldSeperator = Wide(fieldSeperator);
  });
  const int32 stored = call.Failed() ? -1 : response.SetDataFieldsValuesResult;
  return {std::move(call), stored};
}

ServiceResult<bool16> ServiceClient::SetItemDisplayName(const PMString& itemID, const PMString& value) {
  _ns1__SetItemDisplayNameResponse response;
  ServiceOutcome call = Call(&Proxy::SetItemDisplayName, response, [&](_ns1__SetItemDisplayName& r) {
    r.itemID = Wide(itemID);
    r.value = Wide(value);
  });
  const bool16 named = Host(call.Done() && response.SetItemDisplayNameResult == 0);
  return {std::move(call), named};
}

ServiceResult<bool16> ServiceClient::SetItemName(const PMString& itemID, const PMString& value) {
  _ns1__SetItemNameResponse response;
  ServiceOutcome call = Call(&Proxy::SetItemName, response, [&](_ns1__SetItemName& r) {
    r.itemID = Wide(itemID);
    r.value = Wide(value);
  });
  const bool16 named = Host(call.Done() && response.SetItemNameResult == 0);
  return {std::move(call), named};
}

ServiceResult<PMString> ServiceClient::SendBuildPublishXml(const PMString& itemID, bool16 useHighRes, bool16 fromLibraryBrowser) {
  _ns1__BuildPublishXmlResponse response;
  ServiceOutcome call = Call(&Proxy::BuildPublishXml, response, [&](_ns1__BuildPublishXml& r) {
    r.itemID = Wide(itemID);
    r.versionNumber = -1;
    r.useHighRes = Flag(useHighRes) ? L"true" : L"false";
    r.fromLibraryBrowser = Flag(fromLibraryBrowser);
  });
  return {std::move(call), Host(response.BuildPublishXmlResult)};
}

ServiceResult<PMString> ServiceClient::SendFetchTextItemPattern(const PMString& itemID) {
  _ns1__FetchTextItemPatternResponse response;
  ServiceOutcome call = Call(&Proxy::FetchTextItemPattern, response, [&](_ns1__FetchTextItemPattern& r) {
    r.itemID = Wide(itemID);
    r.destination = Wide(projectFolder);
  });
  return {std::move(call), Host(response.FetchTextItemPatternResult)};
}
