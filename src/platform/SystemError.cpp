/*
 * Maps errno values to the short Turkish reasons used in file messages, and turns off the signal
 * raised by a write to a pipe with no reader.
 */
#include "platform/SystemError.hpp"

#include <cerrno>
#include <csignal>

namespace revevora {

std::string SystemErrorReason(int error) {
  // Several codes share one reason. EDQUOT and ELOOP are guarded because not every platform
  // defines them, and any other code is reported with its number.
  switch (error) {
    case EACCES:
    case EPERM:
      return "erişim izni yok";
    case EROFS:
      return "dosya sistemi salt okunur";
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return "diskte yer kalmadı";
    case ENOENT:
    case ENOTDIR:
      return "klasör bulunamadı";
    case EISDIR:
      return "bu adda bir klasör var";
    case EPIPE:
      return "okuyan program kapandı";
    case ENXIO:
      return "adlandırılmış boruyu okuyan bir program yok";
#ifdef ELOOP
    case ELOOP:
      return "sembolik bağlantılar bir döngü oluşturuyor";
#endif
    case EIO:
      return "aygıta yazılamadı";
    case EINVAL:
      return "dosya adı geçersiz";
    default:
      return "sistem hatası " + std::to_string(error);
  }
}

void IgnoreBrokenPipeSignal() {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace revevora
