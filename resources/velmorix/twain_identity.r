# The program's identity as it gives it to the TWAIN source manager.
resource 'STR#' 8 "TWAIN identity" symbol twain_identity {
  item 1 "TWAIN"
  item 2 symbol version_info "Velmorix 1.0"
  item 3 symbol manufacturer "Velmorix"
  item 4 symbol product_family "Paint"
  item 5 symbol product_name "Velmorix"
}
