// placeholder: replaced by the frame layout rules
