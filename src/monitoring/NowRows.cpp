// placeholder: replaced by the current-readings rows
