#pragma once
// The sheets of the main window, in the order of its page control.

namespace revevora {

enum class SheetId {
  kVelocity = 0,   // "Hız Kestirimi"
  kEpoch = 1,      // "Epok Kaydırma İşlemleri"
  kEllipsoid = 2,  // "Elipsoid Parametreleri - Dosya Formatları"
  kJeoFormat = 3,  // "Jeodezik Formatlar"
  kTransform = 4,  // "Dönüşüm Testi"
  kAbout = 5,      // "Hakkında"
};

}  // namespace revevora
