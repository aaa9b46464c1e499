// placeholder: replaced by the CommProgressDialog implementation
