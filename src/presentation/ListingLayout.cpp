// placeholder: replaced by the listing layout
