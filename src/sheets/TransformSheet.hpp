#pragma once
// The sheet "Dönüşüm Testi". Its tables and commands join with the transformation
// sheet itself; today it holds the state other parts of the program ask of it.

namespace revevora {

class TransformSheet {
 public:
  // Whether the automatic combination search is running. While it runs the user
  // stays on this sheet.
  bool SearchRunning() const { return searchRunning_; }
  // Set by the search for the time it runs.
  void SetSearchRunning(bool running) { searchRunning_ = running; }

 private:
  bool searchRunning_ = false;
};

}  // namespace revevora
