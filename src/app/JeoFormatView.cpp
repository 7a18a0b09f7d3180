#include "app/JeoFormatView.hpp"

namespace revevora {

JeoFormatView::JeoFormatView(QWidget* parent) : QWidget(parent) {}

}  // namespace revevora
