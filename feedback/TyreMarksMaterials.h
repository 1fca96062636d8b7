#pragma once
// Tyre-mark materials by name. A ground surface names its tyre-mark material
// (GroundSurfacePreset::tireMarkMaterial); the scene fills this table with the
// material each name stands for, and the tyre-mark makers look names up in it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Material.h"

namespace Skidpan {

class TireMarkMaterials {
 public:
  // Adds or replaces the material under a name.
  void Set(std::string name, engine::MaterialRef material) {
    for (auto& [n, m] : entries_)
      if (n == name) {
        m = std::move(material);
        return;
      }
    entries_.emplace_back(std::move(name), std::move(material));
  }
  // The material under a name; null for an empty or unknown name.
  engine::MaterialRef Find(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const auto& [n, m] : entries_)
      if (n == name) return m;
    return nullptr;
  }
  size_t Count() const { return entries_.size(); }

 private:
  std::vector<std::pair<std::string, engine::MaterialRef>> entries_;
};

using TireMarkMaterialsRef = std::shared_ptr<const TireMarkMaterials>;

}  // namespace Skidpan
